#include "services/update_check.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "platform/text.h"

namespace velnor {
namespace {

constexpr std::string_view kMarker = "最新版本：";
// The page closes the version with four bytes before its line break.
constexpr std::size_t kClosingBytes = 4;
// Longer than any version the page would carry; a longer text is not one.
constexpr std::size_t kLongestVersion = 64;
constexpr std::string_view kTitle = "检查更新";

using Parts = std::array<std::string_view, 4>;

Parts SplitVersion(std::string_view version) {
  Parts parts{};
  for (std::size_t i = 0; i < parts.size(); ++i) {
    std::size_t dot = version.find('.');
    parts[i] = version.substr(0, dot);
    if (dot == std::string_view::npos) break;
    version.remove_prefix(dot + 1);
  }
  return parts;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int Sign(int value) { return (value > 0) - (value < 0); }

// Numbers of any length, without converting them: fewer significant digits is smaller.
int CompareNumbers(std::string_view a, std::string_view b) {
  a.remove_prefix(std::min(a.find_first_not_of('0'), a.size()));
  b.remove_prefix(std::min(b.find_first_not_of('0'), b.size()));
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return Sign(a.compare(b));
}

// The leading run of `part` that is all digits or all other bytes, taken off it.
std::string_view TakeRun(std::string_view& part) {
  const bool digits = IsDigit(part.front());
  std::size_t n = 1;
  while (n < part.size() && IsDigit(part[n]) == digits) ++n;
  std::string_view run = part.substr(0, n);
  part.remove_prefix(n);
  return run;
}

// One part against another, run by run: runs of digits compare as numbers, other runs as
// bytes, a run of digits comes before any other run, and a part that runs out first is the
// smaller one. Each run compares in one consistent way whatever it is compared with, so the
// order is total ("9" < "10" < "10a" < "11", never a cycle).
int CompareParts(std::string_view a, std::string_view b) {
  while (!a.empty() && !b.empty()) {
    std::string_view x = TakeRun(a), y = TakeRun(b);
    const bool xDigits = IsDigit(x.front()), yDigits = IsDigit(y.front());
    int order = xDigits != yDigits ? (xDigits ? -1 : 1)
                : xDigits          ? CompareNumbers(x, y)
                                   : Sign(x.compare(y));
    if (order != 0) return order;
  }
  return Sign(static_cast<int>(!a.empty()) - static_cast<int>(!b.empty()));
}

bool LooksLikeVersion(std::string_view text) {
  if (text.empty() || text.size() > kLongestVersion || !IsDigit(text.front())) return false;
  for (char c : text) {
    bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!IsDigit(c) && !letter && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

// Pages are served in UTF-8 or in the program's own encoding; the marker and the four closing
// bytes are counted in the latter.
std::string PageText(std::string_view bytes) {
  return !IsAscii(bytes) && IsValidUtf8(bytes) ? Utf8ToGb(bytes) : std::string(bytes);
}

}  // namespace

int CompareVersions(std::string_view a, std::string_view b) {
  Parts left = SplitVersion(a);
  Parts right = SplitVersion(b);
  for (std::size_t i = 0; i < left.size(); ++i)
    if (int order = CompareParts(left[i], right[i]); order != 0) return order;
  return 0;
}

std::string LatestVersionFromPage(std::string_view page) {
  std::size_t marker = FindText(page, kMarker);
  if (marker == kNotFound) return {};
  std::size_t start = marker + kMarker.size();
  std::size_t lineEnd = FindText(page, "\r\n", start);
  if (lineEnd == kNotFound || lineEnd - start <= kClosingBytes) return {};
  std::string_view version = page.substr(start, lineEnd - start - kClosingBytes);
  return LooksLikeVersion(version) ? std::string(version) : std::string();
}

std::string VersionText(std::string_view version) {
  Parts parts = SplitVersion(version);
  std::string text(parts[0]);
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (!parts[i].empty()) text.append(".").append(parts[i]);
  return text;
}

void AnnounceUpdateCheck(Notices& notices, bool manual) {
  if (manual)
    notices.TrayBalloon(std::string(kTitle), "正在检测 批量更名Velnor 是否有最新发布版...",
                        BalloonIcon::Information);
}

UpdateOutcome ReportUpdateCheck(Notices& notices, std::string_view page,
                                std::string_view running, bool manual,
                                const std::string& downloadLink) {
  std::string latest = LatestVersionFromPage(PageText(page));
  if (latest.empty()) {
    if (manual)
      notices.TrayBalloon(std::string(kTitle),
                          "检测最新版失败！请检查网络是否通畅以及有否被防火墙所阻止。",
                          BalloonIcon::Error);
    return UpdateOutcome::Failed;
  }
  std::string current = "您的当前运行版本为：" + std::string(running);
  if (CompareVersions(latest, running) > 0) {
    notices.ShowTipsPopup("已有新版本",
                          current + "  检测到已发布新版本，最新版本为：" + VersionText(latest) +
                              "\r\n点击下载更新 >>>",
                          downloadLink, {});
    return UpdateOutcome::Newer;
  }
  if (manual)
    notices.TrayBalloon("未发现新版本", current + "  未检测到新版本！", BalloonIcon::Information);
  return UpdateOutcome::UpToDate;
}

}  // namespace velnor
