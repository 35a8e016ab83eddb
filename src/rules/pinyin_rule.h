// Tab 10: Chinese characters of the name become their pinyin.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "rules/rule.h"

namespace velnor {

enum PinyinCase : int {
  kPinyinFirstCapital = 1,  // 全首大写: only the text's first syllable capitalised
  kPinyinEachCapital = 2,   // 字首大写
  kPinyinAllUpper = 3,      // 全部大写
  kPinyinAllLower = 4,      // 全部小写
};

struct PinyinOptions {
  int target = 0;  // NameTarget
  int caseMode = kPinyinEachCapital;
  bool initials = false;
  std::string separator = " ";
  std::string extra;
  int extraDirection = 0;  // 0 none, 1 after, 2 in front
};

// The converted name, without the extra text.
std::string PinyinRule(std::string_view name, const PinyinOptions& options);

// The extra text put after or in front of the whole converted name.
std::string AttachPinyinExtra(const std::string& name, const std::string& extra, int direction);

// Every option is read from the panel for each row.
PinyinOptions ReadPinyinOptions(const PanelState& panel);

std::unique_ptr<TabRule> MakePinyinRule(Workspace& ws, RunMode mode);

}  // namespace velnor
