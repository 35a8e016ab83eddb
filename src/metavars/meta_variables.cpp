#include "metavars/meta_variables.h"

#include <chrono>
#include <ctime>
#include <random>

#include "metavars/catalogue.h"
#include "platform/digest.h"
#include "platform/file_text.h"
#include "platform/font.h"
#include "platform/text.h"

namespace velnor {
namespace {

// Replaces every occurrence of `token` by its value, computing the value only when the token
// is present. Matches are character-aligned: "[" and "]" can be the second byte of a Chinese
// character in the internal text.
template <class Value>
void Substitute(std::string& text, std::string_view token, Value&& value) {
  if (FindText(text, token) == kNotFound) return;
  text = ReplaceText(text, token, value(), -1, true);
}

bool HasBracket(const std::string& text) { return text.find('[') != std::string::npos; }

// The text before the last "." of the last path part (all of it without a "."); empty for an
// empty path or one ending with a separator.
std::string MainNameOfPath(std::string_view path) {
  if (path.empty() || path.back() == kPathSeparator) return {};
  auto slash = path.find_last_of(kPathSeparator);
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  auto dot = name.find_last_of('.');
  return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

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
  return std::string(1, alphabet[static_cast<std::size_t>(
                            Uniform(0, static_cast<int>(alphabet.size()) - 1))]);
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

CalendarTime LocalNow() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  CalendarTime t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.day = tm.tm_mday;
  t.dayOfWeek = tm.tm_wday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  return t;
}

// The nine (or ten) calendar tokens of one prefix ("系统", "创建", ...), in catalogue order.
void SubstituteCalendar(std::string& text, const std::string& prefix, const CalendarTime& t,
                        bool withMilliseconds) {
  auto field = [&](const char* suffix, auto value) {
    if (!HasBracket(text)) return;
    Substitute(text, "[" + prefix + suffix + "]", [&] { return std::string(value()); });
  };
  auto number = [](int n) { return [n] { return std::to_string(n); }; };
  field("年", number(t.year));
  field("季", number(RoundUpDivide(t.month, 3)));
  field("月", number(t.month));
  field("周", number(RoundUpDivide(t.day, 7)));
  field("日", number(t.day));
  field("时", number(t.hour));
  field("分", number(t.minute));
  field("秒", number(t.second));
  if (withMilliseconds) field("毫秒", number(t.millisecond));
  field("星期", [&] { return WeekdayText(t); });
}

std::string Expand(std::string_view input, std::string_view path, const CalendarTime* now) {
  std::string text(input);
  // Each token is looked for once, in catalogue order; a value put in by an earlier token is
  // searched by the later ones only.
  if (!HasBracket(text)) return text;
  auto step = [&](const char* token, auto value) {
    if (HasBracket(text)) Substitute(text, token, value);
  };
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
  step("[字体名称]", [&] { return FontFaceName(path); });
  step("[随机汉字]", [] { return RandomHanzi(); });
  step("[随机数字]", [] { return RandomOf("0123456789"); });
  step("[随机字母]", [] { return RandomOf("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"); });
  step("[随机数字字母]", [] {
    return RandomOf("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
  });
  step("[随机大写字母]", [] { return RandomOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ"); });
  step("[随机小写字母]", [] { return RandomOf("abcdefghijklmnopqrstuvwxyz"); });

  if (!HasBracket(text)) return text;
  SubstituteCalendar(text, "系统", now ? *now : LocalNow(), false);

  if (!HasBracket(text)) return text;
  FileTimes times = ReadFileTimes(path);
  SubstituteCalendar(text, "创建", times.created, true);
  SubstituteCalendar(text, "访问", times.accessed, true);
  SubstituteCalendar(text, "修改", times.modified, true);
  return text;
}

}  // namespace

std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath) {
  return Expand(text, fullPath, nullptr);
}

std::string ExpandMetaVariables(std::string_view text, std::string_view fullPath,
                                const CalendarTime& now) {
  return Expand(text, fullPath, &now);
}

}  // namespace velnor
