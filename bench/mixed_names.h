// Names for the sorting benchmarks: a fixed random mix of what a folder of episodes, photos,
// documents and downloads holds; about a third carry Chinese numerals or full-width digits.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/chinese.h"

namespace velnor {

// Returns count names, each a prefix form drawn from six patterns plus one of six extensions. Two
// of the six patterns (cases 0 and 1) carry Chinese numerals or full-width digits.
inline std::vector<std::string> MixedNames(std::size_t count) {
  static const char* const kWords[] = {
      "照片", "会议纪要", "北京",   "上海旅行", "风景",     "张三",     "李四",   "王五",
      "赵六", "报告",     "合同",   "发票",     "毕业典礼", "家庭聚会", "新年",   "课程",
      "讲义", "作业",     "电视剧", "纪录片",   "歌曲",     "专辑",     "扫描件", "简历",
      "预算", "总结",     "草稿",   "蝴蝶",     "鹦鹉",     "翡翠",     "琵琶",   "瀑布",
      "麒麟", "饕餮",     "龘",     "犇",       "鑫",
  };
  static const char* const kAscii[] = {"IMG",  "DSC",   "Report", "final", "backup",
                                       "scan", "track", "Video",  "notes", "draft"};
  static const char* const kExt[] = {".jpg", ".mp4", ".docx", ".pdf", ".txt", ".mp3"};
  // The fixed seed makes every call with the same count return the same names in the same order,
  // so runs compare like with like.
  std::mt19937 random(20240501);
  // Picks one entry of any of the arrays below: the next draw modulo the array's length.
  auto pick = [&](const auto& list) { return list[random() % std::size(list)]; };
  std::vector<std::string> names;
  names.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    // The number is drawn before the pattern, so it is always in 0..1999. Case 2 ignores it and
    // draws its own number, up to 99999.
    const std::int64_t n = random() % 2000;
    std::string name;
    switch (random() % 6) {
      case 0:
        name = std::string("第") + NumberToChineseNumerals(n, true) + "集 " + pick(kWords);
        break;
      case 1:
        name = std::string("第") + ToFullWidth(std::to_string(n)) + "章" + pick(kWords);
        break;
      case 2:
        name = std::string(pick(kAscii)) + "_" + std::to_string(random() % 100000);
        break;
      case 3:
        name = std::string(pick(kWords)) + pick(kWords) + " " + std::to_string(n);
        break;
      case 4:
        name = std::string(pick(kWords)) + "（" + std::to_string(n) + "）";
        break;
      default:
        name = std::string(pick(kAscii)) + " " + pick(kWords) + "-" + std::to_string(n);
        break;
    }
    // Nothing removes repeats: two draws can give the same name. The benchmark folders skip or
    // merge them.
    names.push_back(name + pick(kExt));
  }
  return names;
}

}  // namespace velnor
