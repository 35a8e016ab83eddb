#include "metavars/meta_variables.h"

#include <chrono>
#include <ctime>
#include <random>
#include <utility>
#include <vector>

#include "metavars/catalogue.h"
#include "metavars/media_placeholders.h"
#include "platform/digest.h"
#include "platform/file_text.h"
#include "platform/folder_handles.h"
#include "platform/font.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace velnor {
namespace {

// The text being expanded, with the positions where a character "[" starts kept at hand: a
// token can only start there, so most tokens are ruled out by a few byte compares. Only
// character starts count: "[" can be the second byte of a Chinese character in the internal
// text.
class Template {
 public:
  explicit Template(std::string_view text) : text_(text) { Rescan(); }

  bool HasBracket() const { return !opens_.empty(); }
  // True when some "[" starts `prefix` (which begins with "[").
  bool MayContain(std::string_view prefix) const {
    for (std::size_t pos : opens_)
      if (text_.compare(pos, prefix.size(), prefix) == 0) return true;
    return false;
  }
  // Replaces every occurrence of `token`, left to right, by its value, computing the value only
  // when the token is present.
  template <class Value>
  void Substitute(std::string_view token, Value&& value) {
    if (!MayContain(token)) return;
    std::string v = value();
    std::string out;
    out.reserve(text_.size() + v.size());
    std::size_t last = 0;
    for (std::size_t pos : opens_) {
      if (pos < last || text_.compare(pos, token.size(), token) != 0) continue;
      out.append(text_, last, pos - last);
      out += v;
      last = pos + token.size();
    }
    out.append(text_, last, std::string::npos);
    text_ = std::move(out);
    Rescan();
  }
  // Replaces every occurrence of each of `tokens` in one pass, left to right, by `value`(its
  // index): what a value puts in is not searched again.
  template <class Tokens, class Value>
  void SubstituteEach(const Tokens& tokens, Value&& value) {
    std::string out;
    std::size_t last = 0;
    bool changed = false;
    for (std::size_t pos : opens_) {
      if (pos < last) continue;
      for (std::size_t i = 0; i < tokens.size(); ++i) {
        std::string_view token = tokens[i].token;
        if (text_.compare(pos, token.size(), token) != 0) continue;
        out.append(text_, last, pos - last);
        out += value(i);
        last = pos + token.size();
        changed = true;
        break;
      }
    }
    if (!changed) return;
    out.append(text_, last, std::string::npos);
    text_ = std::move(out);
    Rescan();
  }
  std::string Take() { return std::move(text_); }

 private:
  void Rescan() {
    opens_.clear();
    std::size_t i = 0, n = text_.size();
    while (i < n) {
      auto c = static_cast<unsigned char>(text_[i]);
      if (c < 0x80) {
        if (c == '[') opens_.push_back(i);
        ++i;
      } else {
        i += CharLengthAt(text_, i);
      }
    }
  }
  std::string text_;
  std::vector<std::size_t> opens_;
};

std::mt19937& Generator() {
  thread_local std::mt19937 gen([] {
    std::random_device rd;
    auto clock = static_cast<std::uint32_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{rd(), rd(), clock};
    return std::mt19937(seq);
  }());
  return gen;
}

int Uniform(int low, int high) {
  return std::uniform_int_distribution<int>(low, high)(Generator());
}

std::string RandomOf(std::string_view alphabet) {
  return std::string(
      1, alphabet[static_cast<std::size_t>(Uniform(0, static_cast<int>(alphabet.size()) - 1))]);
}

std::string RandomHanzi() {
  std::string out(2, '\0');
  out[0] = static_cast<char>(Uniform(0xB0, 0xF7));
  out[1] = static_cast<char>(Uniform(0xA1, 0xFE));
  return out;
}

// Smallest whole number not below n / d; 0 stays 0.
int RoundUpDivide(int n, int d) { return n <= 0 ? 0 : (n + d - 1) / d; }

// Monday "1" to Sunday "7", from the date alone; empty when the fields are not a date (the
// times of a file that could not be read).
std::string WeekdayText(const CalendarTime& t) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > kDays[t.month - 1])
    return {};
  static constexpr int kOffsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  int y = t.month < 3 ? t.year - 1 : t.year;
  int sunday0 = (y + y / 4 - y / 100 + y / 400 + kOffsets[t.month - 1] + t.day) % 7;
  return std::to_string(sunday0 == 0 ? 7 : sunday0);
}

CalendarTime LocalNow() { return LocalCalendarTime(std::time(nullptr)); }

// The calendar tokens of one prefix ("系统", "创建", ...), in catalogue order.
struct CalendarTokens {
  std::string year, quarter, month, week, day, hour, minute, second, millisecond, weekday;
  explicit CalendarTokens(const std::string& prefix)
      : year("[" + prefix + "年]"),
        quarter("[" + prefix + "季]"),
        month("[" + prefix + "月]"),
        week("[" + prefix + "周]"),
        day("[" + prefix + "日]"),
        hour("[" + prefix + "时]"),
        minute("[" + prefix + "分]"),
        second("[" + prefix + "秒]"),
        millisecond("[" + prefix + "毫秒]"),
        weekday("[" + prefix + "星期]") {}
};

void SubstituteCalendar(Template& text, const CalendarTokens& tokens, const CalendarTime& t,
                        bool withMilliseconds) {
  auto field = [&](const std::string& token, auto value) { text.Substitute(token, value); };
  auto number = [](int n) { return [n] { return std::to_string(n); }; };
  field(tokens.year, number(t.year));
  field(tokens.quarter, number(RoundUpDivide(t.month, 3)));
  field(tokens.month, number(t.month));
  field(tokens.week, number(RoundUpDivide(t.day, 7)));
  field(tokens.day, number(t.day));
  field(tokens.hour, number(t.hour));
  field(tokens.minute, number(t.minute));
  field(tokens.second, number(t.second));
  if (withMilliseconds) field(tokens.millisecond, number(t.millisecond));
  field(tokens.weekday, [&] { return WeekdayText(t); });
}

// The beginnings of the tokens of a file's own times, and the time each asks for.
constexpr std::pair<std::string_view, unsigned> kFileTimeTokens[] = {
    {"[创建", kTimeCreated}, {"[访问", kTimeAccessed}, {"[修改", kTimeModified}};

std::string Expand(std::string_view input, std::string_view path, const CalendarTime* now,
                   const FileTimes* knownTimes, FolderHandles* folders = nullptr,
                   const MediaFactsRead* knownMedia = nullptr) {
  Template text(input);
  // Each token is looked for once, in catalogue order; a value put in by an earlier token is
  // searched by the later ones only.
  if (!text.HasBracket()) return text.Take();
  auto step = [&](std::string_view token, auto value) { text.Substitute(token, value); };
  std::string fileName;  // "[文件名]" and its digest share the value
  bool haveFileName = false;
  auto fileNameValue = [&] {
    if (!haveFileName) fileName = FileNameOfPath(path), haveFileName = true;
    return fileName;
  };
  step("[完整路径]", [&] { return std::string(path); });
  step("[目录]", [&] { return FolderOfPath(path); });
  step("[父目录]", [&] { return ParentFolderOfPath(path); });
  step("[父父目录]", [&] { return ParentFolderOfPath(ParentFolderOfPath(path)); });
  step("[文件名]", fileNameValue);
  step("[主名]", [&] { return MainNameOfPath(path); });
  step("[扩展名]", [&] { return ExtensionOfPath(path); });
  step("[文件名摘要]", [&] { return Md5Text(fileNameValue()); });
  step("[内容摘要]", [&] { return Md5OfFile(path); });
  step("[属性]", [&] { return std::to_string(GetAttributes(path)); });
  step("[属性(文)]", [&] {
    int bits = GetAttributes(path);
    // Unreadable attributes name no attribute rather than all of them.
    return bits < 0 ? std::string() : AttributeText(bits);
  });
  step("[描述]", [&] { return TypeText(ExtensionOfPath(path)); });
  step("[大小]", [&] {
    PathInfo info = ExaminePath(path);
    return std::to_string(info.exists ? info.size : -1);
  });
  step("[大小(转)]", [&] {
    PathInfo info = ExaminePath(path);
    return SizeText(info.exists ? info.size : -1);
  });
  step("[字体名称]", [&] { return NameComponentOf(FontFaceName(path)); });
  step("[随机汉字]", [] { return RandomHanzi(); });
  step("[随机数字]", [] { return RandomOf("0123456789"); });
  step("[随机字母]",
       [] { return RandomOf("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"); });
  step("[随机数字字母]",
       [] { return RandomOf("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"); });
  step("[随机大写字母]", [] { return RandomOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); });
  step("[随机小写字母]", [] { return RandomOf("abcdefghijklmnopqrstuvwxyz"); });

  static const CalendarTokens kSystem("系统"), kCreated("创建"), kAccessed("访问"),
      kModified("修改");
  if (text.MayContain("[系统")) SubstituteCalendar(text, kSystem, now ? *now : LocalNow(), false);

  // The file's times are read only when a time token may be there, and only those asked for:
  // the values put in are digits, which make no new token.
  unsigned kinds = 0;
  for (const auto& [token, kind] : kFileTimeTokens)
    if (text.MayContain(token)) kinds |= kind;
  if (kinds) {
    FileTimes times;
    if (knownTimes) {
      times = *knownTimes;
    } else if (folders) {
      const std::size_t cut = path.rfind(kPathSeparator) + 1;  // 0 without a separator
      times = folders->ReadTimes(path.substr(0, cut), path.substr(cut), kinds);
    } else {
      times = ReadFileTimes(path);
    }
    if (kinds & kTimeCreated) SubstituteCalendar(text, kCreated, times.created, true);
    if (kinds & kTimeAccessed) SubstituteCalendar(text, kAccessed, times.accessed, true);
    if (kinds & kTimeModified) SubstituteCalendar(text, kModified, times.modified, true);
  }

  // What the file says about itself comes last, so no text a file holds is taken for a
  // placeholder; the file is read once for all of them, and only for the facts asked.
  const auto& media = MediaPlaceholders();
  unsigned facts = 0;
  for (const MediaPlaceholder& p : media)
    if (text.MayContain(p.token)) facts |= p.kind;
  if (facts) {
    const MediaFactsRead read = knownMedia && (facts & ~knownMedia->kinds) == 0
                                    ? *knownMedia
                                    : ReadPlaceholderFacts(path, facts, folders);
    text.SubstituteEach(media, [&](std::size_t i) { return media[i].value(read.facts); });
  }
  return text.Take();
}

}  // namespace

std::string NameComponentOf(std::string value) {
  if (value == "." || value == "..") return value == "." ? "．" : "．．";
  // A byte scan holds: no GB18030 character but "/" itself has the byte 0x2F.
  if (value.find(kPathSeparator) == std::string::npos) return value;
  std::string out;
  out.reserve(value.size() + 8);
  for (char c : value) {
    if (c == kPathSeparator)
      out += "／";
    else
      out += c;
  }
  return out;
}

bool MentionsFileTimes(std::string_view text) {
  for (const auto& [token, kind] : kFileTimeTokens)
    if (text.find(token) != std::string_view::npos) return true;
  return false;
}

std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath) {
  return Expand(text, fullPath, nullptr, nullptr);
}

std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                const CalendarTime& now) {
  return Expand(text, fullPath, &now, nullptr);
}

std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                const CalendarTime* now, const FileTimes& times) {
  return Expand(text, fullPath, now, &times);
}

std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                FolderHandles& folders) {
  return Expand(text, fullPath, nullptr, nullptr, &folders);
}

std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                FolderHandles& folders, const FileTimes* times,
                                const MediaFactsRead* media) {
  return Expand(text, fullPath, nullptr, times, &folders, media);
}

}  // namespace velnor
