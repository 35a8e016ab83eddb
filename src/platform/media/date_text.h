// The dates media files write, as calendar fields: "2023:05:06 07:08:09" (EXIF),
// "2023-05-06T07:08:09+08:00" (XMP), "2023-05-06T07:08:09.000000Z" (a video's creation time).
// Shared by the reader modules, which link nothing of the program.
#pragma once

#include <optional>
#include <string_view>

#include "platform/fs.h"

namespace velnor::media_detail {

// Year, month and day, then optionally hour and minute, then optionally seconds, each field
// after one separator of any kind; what follows (fractions, a zone) is left aside. Empty for
// a text that is no such date or holds an impossible one (the "0000:00:00 00:00:00" and blank
// dates cameras write when their clock was never set).
inline std::optional<CalendarTime> ParseDateText(std::string_view text) {
  constexpr int kWidths[6] = {4, 2, 2, 2, 2, 2};
  int field[6] = {};
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  int complete = 0;
  for (; complete < 6; ++complete) {
    if (complete > 0) {
      if (i >= text.size() || (text[i] >= '0' && text[i] <= '9')) break;
      ++i;
    }
    int value = 0, digits = 0;
    for (; digits < kWidths[complete] && i < text.size() && text[i] >= '0' && text[i] <= '9';
         ++digits, ++i)
      value = value * 10 + (text[i] - '0');
    if (digits != kWidths[complete]) break;
    field[complete] = value;
  }
  if (complete < 3) return std::nullopt;
  if (complete == 4) field[3] = 0;  // an hour without its minute says no time
  CalendarTime t;
  t.year = field[0], t.month = field[1], t.day = field[2];
  t.hour = field[3], t.minute = field[4], t.second = field[5];
  if (t.year < 1 || t.month < 1 || t.month > 12 || t.day < 1 || t.day > 31 || t.hour > 23 ||
      t.minute > 59 || t.second > 60)
    return std::nullopt;
  return t;
}

}  // namespace velnor::media_detail
