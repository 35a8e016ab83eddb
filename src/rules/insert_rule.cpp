/*
 * InsertRule clamps the position against the whole name, then inserts the text into the targeted
 * part. It counts in characters or bytes, from the left or the right. Rows whose position lies
 * outside the name can be skipped.
 */
#include "rules/insert_rule.h"

#include "platform/text.h"
#include "rules/file_name.h"

namespace velnor {

std::string InsertRule(std::string_view name, const InsertOptions& o) {
  auto length = [&](std::string_view s) {
    return o.bytes ? static_cast<std::int64_t>(s.size()) : CharCount(s);
  };
  auto left = [&](std::string_view s, std::int64_t n) {
    return o.bytes ? LeftBytes(s, n) : LeftChars(s, n);
  };
  auto right = [&](std::string_view s, std::int64_t n) {
    return o.bytes ? RightBytes(s, n) : RightChars(s, n);
  };
  // The position is judged against the whole name, also when only a part is edited.
  std::int64_t whole = length(name);
  std::int64_t n = o.position;
  if (o.skipOutside && (n < 1 || n > whole)) return {};
  // Example for a whole name of length 3: position 0 becomes 1, and position 9 becomes 4, just
  // past the end.
  std::int64_t p = n < 1 ? 1 : (n > whole ? whole + 1 : n);
  return EditTarget(name, o.target, [&](const std::string& part) {
    std::int64_t t = length(part);
    // From the right, p 1 appends: for "abcd", p 1 gives "abcd"+text, and p 2 gives
    // "abc"+text+"d".
    if (o.fromRight) return left(part, t - p + 1) + o.text + right(part, p - 1);
    return left(part, p - 1) + o.text + right(part, t - p + 1);
  });
}

InsertOptions ReadInsertOptions(const PanelState& panel) {
  InsertOptions o;
  o.target = ReadNameTarget(panel, "单选框插入文件名", "单选框插入主名");
  o.fromRight = panel.Number("组合框插入方向") == 1;
  o.position = panel.Number("编辑框插入位置");
  o.bytes = panel.Number("组合框按字符") == 1;
  o.text = panel.Get("编辑框插入字符");
  o.skipOutside = panel.Flag("选择框越位不插");
  return o;
}

std::unique_ptr<TabRule> MakeInsertRule(Workspace&, RunMode) {
  return std::make_unique<PerRowNameRule<&ReadInsertOptions, &InsertRule, true>>();
}

}  // namespace velnor
