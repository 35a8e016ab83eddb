// The one order in which names reach the user: the list's header sort, the reading of a folder,
// the directory tree. Names compare as people read them:
// - a run of digits, ASCII or full-width, or of Chinese numerals (〇一二…九 两 零, 十百千万亿,
//   壹贰叁…拾佰仟) is a number and compares by its value, whatever its length: 第2集, 第２集 and
//   第二集 are equal in value, 第三集 < 第十集 < 第十一集. A run of 百, 千, 万 and 亿 alone
//   (百度, 千万, 万达) is a word, not a number;
// - ASCII letters compare without case, other ASCII characters by their code, a number where a
//   digit would stand;
// - every other character comes after ASCII, in runs compared by ICU's Chinese collation: Hanzi
//   by pinyin (李 < 王 < 张 < 赵), after punctuation and the other scripts.
// Names equal in that order compare by their bytes, so the order is total and a descending sort
// is the exact reverse of an ascending one. Names are internal (GB18030) text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velnor {

// Appends the name's sort key to `key`: byte-wise comparison of two keys (as std::string's <
// does) orders their names; two keys are equal only for equal names. Sorting many names, make
// each key once (OrderByName) rather than compare names two at a time.
void AppendNameSortKey(std::string_view name, std::string& key);
std::string NameSortKey(std::string_view name);

// True when `a` comes before `b`. Makes both keys: for a handful of names.
bool NameLess(std::string_view a, std::string_view b);

// The indexes 0 … count-1 in the order of their names (`nameOf(i)`, read once each). Equal names
// are ordered by `tieLess` where it tells them apart, else by index (a stable sort).
std::vector<std::uint32_t> OrderByName(
    std::size_t count, const std::function<std::string_view(std::size_t)>& nameOf,
    const std::function<bool(std::uint32_t, std::uint32_t)>& tieLess = nullptr);

}  // namespace velnor
