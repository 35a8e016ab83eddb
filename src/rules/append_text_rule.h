// Tab 14: writes a text into each processed text file, or empties it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "rules/rule.h"

namespace velnor {

// Items of 组合框文本追加位置.
enum AppendPosition : int {
  kAppendHead = 0,
  kAppendTail = 1,
  kAppendLineStart = 2,
  kAppendLineEnd = 3,
  kAppendByteOffset = 4,
  kAppendCharOffset = 5,
};

// The panel control holding the number of items 2 to 5 ("组合框文本追加位置_项值2", ...).
std::string AppendItemValueControl(int item);

// The question asked for the number of item 2 to 5; items 4 and 5 begin with the text of the
// edit box 编辑框字节字符.
std::string AppendItemPrompt(int item, const std::string& bytesAndCharsText);

// True when `extension` occurs in the type list, regardless of case. An empty extension never
// counts.
bool IsListedTextType(std::string_view extension, std::string_view typeList);

// `content` with `text` (internal encoding) put in at the position the mode and its number
// give. A file that is valid UTF-8 (or starts with a UTF-8 byte-order mark) gets the text in
// UTF-8 and has its characters counted in UTF-8; any other file is taken as internal text.
// Lines end at LF, with or without CR before it.
std::string InsertAppendText(const std::string& content, const std::string& text, int mode,
                             std::int64_t n);
// Where InsertAppendText puts the text and the bytes it puts there.
struct AppendInsertion {
  std::size_t at = 0;
  std::string bytes;
};
AppendInsertion PlanAppendInsertion(const std::string& content, const std::string& text, int mode,
                                    std::int64_t n);

// 1 always (failures are counted, not returned).
int AppendTextOperation(RowContext& row);

std::unique_ptr<TabRule> MakeAppendTextRule(Workspace& ws, RunMode mode);

}  // namespace velnor
