/*
 * DeleteRule cuts the targeted part of a name either at the first or last match of a string
 * (CutAtString) or at a numbered position (CutAtPosition). It then keeps the left side, keeps the
 * right side, or swaps the two. When a left or right cut changed the text, the replacement goes
 * where the removed side was. MakeDeleteRule hands ReadDeleteOptions and DeleteRule to
 * PerRowNameRule.
 */
#include "rules/delete_rule.h"

#include <algorithm>

#include "platform/text.h"
#include "rules/file_name.h"

namespace velnor {
namespace {

// Far beyond any name's length, and small enough that no arithmetic on it overflows.
constexpr std::int64_t kPositionLimit = 1'000'000'000;

// Example with t "abcXdef" and source "X": a left cut gives "def" (or "Xdef" when the string is
// kept), a right cut gives "abc", and a swap gives "defXabc". With no match, t comes back
// unchanged.
std::string CutAtString(const std::string& t, const DeleteOptions& o) {
  std::size_t g = o.reverse ? FindTextReverse(t, o.source, kNotFound, o.caseSensitive)
                            : FindText(t, o.source, 0, o.caseSensitive);
  if (g == kNotFound) return t;
  std::size_t l = o.source.size();
  std::string before = t.substr(0, g), match = t.substr(g, l), after = t.substr(g + l);
  switch (o.direction) {
    case kDeleteLeft:
      return o.keepString ? match + after : after;
    case kDeleteRight:
      return o.keepString ? before + match : before;
    default:
      // The middle is the string as typed, so a case-blind match takes the panel's letters.
      return after + (o.keepString ? o.source : std::string()) + before;
  }
}

std::string CutAtPosition(const std::string& t, const DeleteOptions& o) {
  std::int64_t n = std::clamp(ToInteger(o.source), -kPositionLimit, kPositionLimit);
  bool bytes = o.positionInBytes;
  std::int64_t u = bytes ? static_cast<std::int64_t>(t.size()) : CharCount(t);
  // Example with "abcdef" (u 6) and n 3: h is 3. A left cut keeps right(3) "def", a right cut
  // keeps left(2) "ab", and a swap gives "cdef"+"ab". In reverse, n 2 counts from the end: h =
  // 6-2+1 = 5. The clamp keeps u - h + 1 within range.
  std::int64_t h = o.reverse ? u - n + 1 : n;
  auto left = [&](std::int64_t k) { return bytes ? LeftBytes(t, k) : LeftChars(t, k); };
  auto right = [&](std::int64_t k) { return bytes ? RightBytes(t, k) : RightChars(t, k); };
  switch (o.direction) {
    case kDeleteLeft:
      return right(u - h);
    case kDeleteRight:
      return left(h - 1);
    default:
      return right(u - h + 1) + left(h - 1);
  }
}

}  // namespace

std::string DeleteRule(std::string_view name, const DeleteOptions& o) {
  // A string cut with nothing to look for yields empty, so the row gets no new name.
  if (!o.byPosition && o.source.empty()) return {};
  return EditTarget(name, o.target, [&](const std::string& t0) {
    std::string t = o.byPosition ? CutAtPosition(t0, o) : CutAtString(t0, o);
    // Only a cut that removed something gets the replacement, on the side it removed; a swap never
    // does.
    if (o.direction != kDeleteSwap && t != t0)
      t = o.direction == kDeleteLeft ? o.replacement + t : t + o.replacement;
    return t;
  });
}

DeleteOptions ReadDeleteOptions(const PanelState& panel) {
  DeleteOptions o;
  o.target = ReadNameTarget(panel, "单选框删除文件名", "单选框删除主名");
  o.byPosition = panel.Flag("单选框删除目标位置");
  o.source = panel.Get("编辑框删除源");
  o.direction = static_cast<int>(panel.Number("组合框删除方向"));
  o.reverse = panel.Flag("选择框逆向寻找");
  o.keepString = panel.Flag("选择框保留目标字符串");
  o.caseSensitive = panel.Flag("选择框目标字符串区分大小写");
  o.positionInBytes = panel.Flag("选择框目标位置按字节");
  o.replacement = panel.Get("编辑框代替文本");
  return o;
}

std::unique_ptr<TabRule> MakeDeleteRule(Workspace&, RunMode) {
  return std::make_unique<PerRowNameRule<&ReadDeleteOptions, &DeleteRule>>();
}

}  // namespace velnor
