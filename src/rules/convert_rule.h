// Text conversions of the convert tab, shared with the tag rule's convert operation.
#pragma once

#include <string>

#include "platform/legacy_text.h"

namespace velnor {

// The item of 组合框内码转换 that repairs garbled names (乱码).
inline constexpr int kCodeRepairGarbled = 11;

struct ConvertOptions {
  int digitMode = 0;        // 组合框数字到汉字 item
  int letterCaseMode = 0;   // 组合框字母大小写 item
  int chineseMode = 0;      // 组合框汉字大小写 item
  int codeMode = 0;         // 组合框内码转换 item
  LegacyEncoding garbled = LegacyEncoding::Auto;  // 组合框乱码编码: the repair's encoding
  std::string head;         // 编辑框头连接符
  std::string tail;         // 编辑框尾连接符
};

// The four conversions in their order, applied to one text.
std::string ConvertText(const std::string& text, const ConvertOptions& options);

}  // namespace velnor
