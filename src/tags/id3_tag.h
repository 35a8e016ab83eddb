// The tag records the program reads, changes and writes back: texts in the internal encoding.
#pragma once

#include <array>
#include <string>

namespace velnor {

// 0 "TAG" after a successful read, then title, artist, album, year, comment, the ID3v1.1
// marker, track and genre as decimal texts.
struct Id3v1Tag {
  std::array<std::string, 9> field;
  bool operator==(const Id3v1Tag&) const = default;
};

// 0 "ID3" after a successful read, then fields 1 to 13 of the tag rule (title ... encoded by).
struct Id3v2Tag {
  std::array<std::string, 14> field;
  bool operator==(const Id3v2Tag&) const = default;
};

}  // namespace velnor
