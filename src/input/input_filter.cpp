/*
 * Reads the tab-0 filter controls into an InputFilterOptions, then has the InputFilter constructor
 * compile the wildcard and the regular expression once, so that each Passes call only tests.
 * Passes checks attributes, date and size against the path itself. It checks the wildcard and the
 * regular expression against the file name alone. CompileInputFilter returns null when the master
 * switch is off, and PassesInputFilter treats null as letting every path through. A refused
 * expression leaves regex_ null and its reason in problem_, and RegexPass then returns false for
 * every name.
 */
#include "input/input_filter.h"

#include <cmath>
#include <tuple>

#include "platform/fs.h"
#include "platform/regex.h"
#include "platform/text.h"

namespace velnor {

InputFilterOptions InputFilterOptions::FromPanel(const PanelState& panel, bool* enabled) {
  InputFilterOptions o;
  // The master switch is only written back when the caller asked for it; the other options are
  // read either way.
  if (enabled) *enabled = panel.Flag("选择框允许过滤");

  o.byAttributes = panel.Flag("选择框按属性");
  o.attributesInvert = panel.Flag("选择框按属性取反");
  o.attributesContain = panel.Flag("选择框包含属性");
  // Each ticked box ORs its bit into attributeMask, so ticking read-only and archive gives a mask
  // with just those two bits set.
  const std::pair<const char*, int> bits[] = {{"选择框按属性只读", kAttrReadOnly},
                                              {"选择框按属性隐藏", kAttrHidden},
                                              {"选择框按属性系统", kAttrSystem},
                                              {"选择框按属性目录", kAttrDirectory},
                                              {"选择框按属性存档", kAttrArchive}};
  for (const auto& [name, bit] : bits)
    if (panel.Flag(name)) o.attributeMask |= bit;

  o.byDate = panel.Flag("选择框按日期");
  o.dateInvert = panel.Flag("选择框按日期取反");
  o.dateTime = static_cast<int>(panel.Number("组合框按日期时间类型"));
  o.dateDirection = static_cast<int>(panel.Number("组合框按日期日期方向"));
  std::string date = panel.Get("日期框按日期");  // "YYYY-MM-DD"
  // Only a text of exactly ten characters is parsed; otherwise year, month and day stay 0. The
  // offsets skip the separators, so "2023-05-06" gives 2023, 5 and 6.
  if (date.size() == 10) {
    o.year = static_cast<int>(ToInteger(date.substr(0, 4)));
    o.month = static_cast<int>(ToInteger(date.substr(5, 2)));
    o.day = static_cast<int>(ToInteger(date.substr(8, 2)));
  }

  o.bySize = panel.Flag("选择框按大小");
  o.sizeInvert = panel.Flag("选择框按大小取反");
  o.sizeDirection = static_cast<int>(panel.Number("组合框按大小方向"));
  o.sizeValue = panel.Number("编辑框按大小数值");
  o.sizeUnit = static_cast<int>(panel.Number("组合框按大小单位"));

  o.byWildcard = panel.Flag("选择框按通配");
  o.wildcardInvert = panel.Flag("选择框按通配取反");
  o.wildcardCaseSensitive = panel.Flag("选择框按通配区分大小写");
  o.wildcardFuzzy = panel.Flag("选择框按通配模糊匹配");
  o.wildcard = panel.Get("编辑框按通配元文本");

  o.byRegex = panel.Flag("选择框按正则");
  o.regexInvert = panel.Flag("选择框按正则取反");
  o.regexIgnoreCase = panel.Flag("选择框按正则忽略大小写");
  o.regexExact = panel.Flag("选择框按正则精确匹配");
  o.regex = panel.Get("编辑框按正则元文本");
  return o;
}

InputFilter::InputFilter(const InputFilterOptions& options) : options_(options) {
  // The wildcard is compiled only when its condition is on; otherwise wildcard_ stays as
  // default-constructed and is never consulted.
  if (options_.byWildcard)
    wildcard_.Create(options_.wildcard, options_.wildcardCaseSensitive, options_.wildcardFuzzy);
  if (options_.byRegex) {
    auto regex = std::make_unique<RegexWrapper>();
    if (regex->Create(options_.regex, options_.regexIgnoreCase, true, true))
      regex_ = std::move(regex);
    else
      problem_ = regex->ErrorText();
  }
}

InputFilter::~InputFilter() = default;

bool InputFilter::Passes(const std::string& path) const {
  // An off condition passes. An on condition passes when its test result differs from the invert
  // box: a test that succeeds with invert ticked fails the path.
  auto condition = [](bool on, bool invert, auto&& test) { return !on || (test() != invert); };
  if (!condition(options_.byAttributes, options_.attributesInvert,
                 [&] { return AttributesPass(path); }))
    return false;
  if (!condition(options_.byDate, options_.dateInvert, [&] { return DatePass(path); }))
    return false;
  if (!condition(options_.bySize, options_.sizeInvert, [&] { return SizePass(path); }))
    return false;
  // The file name is cut out only when a name condition is on, which saves the work for filters on
  // attributes, date or size only.
  if (!options_.byWildcard && !options_.byRegex) return true;
  std::string name = FileNameOfPath(path);
  if (!condition(options_.byWildcard, options_.wildcardInvert,
                 [&] { return WildcardPass(name); }))
    return false;
  return condition(options_.byRegex, options_.regexInvert, [&] { return RegexPass(name); });
}

bool InputFilter::AttributesPass(const std::string& path) const {
  int a = GetAttributes(path);
  // A negative value means the attributes could not be read: the test fails, so an inverted
  // condition lets the path through.
  if (a < 0) return false;
  // With "contain", every mask bit must be set and others may be too; otherwise the attributes
  // must equal the mask exactly. With mask read-only, a read-only archived file passes only in the
  // first case.
  if (options_.attributesContain) return (a & options_.attributeMask) == options_.attributeMask;
  return a == options_.attributeMask;
}

// Calendar dates compare without the time of day. A file whose times cannot be read (all
// fields zero) has no date and fails.
bool InputFilter::DatePass(const std::string& path) const {
  FileTimes times = ReadFileTimes(path);
  const CalendarTime& t = options_.dateTime == 0   ? times.created
                          : options_.dateTime == 1 ? times.accessed
                                                   : times.modified;
  if (t.year == 0) return false;
  // The tuples compare year first, then month, then day: file 2023-05-30 against reference
  // 2023-06-01 is before, because 5 < 6.
  auto file = std::tie(t.year, t.month, t.day);
  auto reference = std::tie(options_.year, options_.month, options_.day);
  switch (options_.dateDirection) {
    case 0:
      return file < reference;
    case 1:
      return file == reference;
    default:
      return file > reference;
  }
}

bool InputFilter::SizePass(const std::string& path) const {
  PathInfo info = ExaminePath(path);
  if (!info.exists) return false;
  double s = static_cast<double>(info.size);
  // The byte count is scaled to the chosen unit: with unit 2, 3145728 bytes become 3.0.
  if (options_.sizeUnit > 0) s /= std::pow(1024.0, options_.sizeUnit);
  double v = static_cast<double>(options_.sizeValue);
  double d = s - v;
  switch (options_.sizeDirection) {
    case 0:
      // The 1e-7 margin keeps rounding of the scaled double from deciding less, equal or greater.
      return d < -1e-7;
    case 1:
      return std::fabs(d) <= 1e-7;
    case 2:
      // Within 9 bytes; in larger units the same whole number (2.9 MB is about 2 MB).
      if (options_.sizeUnit == 0) return std::fabs(std::trunc(d)) < 10;
      return std::trunc(s) == v;
    default:
      return d > 1e-7;
  }
}

bool InputFilter::WildcardPass(const std::string& name) const {
  return wildcard_.Matches(name);
}

bool InputFilter::RegexPass(const std::string& name) const {
  // A name fails when no expression compiled or Execute reports zero.
  if (!regex_ || regex_->Execute(name) == 0) return false;
  std::string m = regex_->MatchValue(1);
  // An exact match needs the matched text to be the whole name: pattern "ab" matches in "abc" but
  // fails here.
  if (options_.regexExact) return m == name;
  // The match comes from the name, so it occurs there, the empty match included.
  return m.empty() || FindText(name, m, 0, !options_.regexIgnoreCase) != kNotFound;
}

std::unique_ptr<InputFilter> CompileInputFilter(const PanelState& panel) {
  bool enabled = false;
  InputFilterOptions options = InputFilterOptions::FromPanel(panel, &enabled);
  // Disabled filtering yields null rather than a filter with every condition off, so no options
  // are kept and nothing is compiled.
  if (!enabled) return nullptr;
  return std::make_unique<InputFilter>(options);
}

}  // namespace velnor
