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

  // How the file held field N when the tag was read: its text then, and the frames it owned,
  // as an ID3v2.3 tag stores them. While the field keeps that text, a write puts those frames
  // back byte for byte, encoding included, so only what was changed is written anew, and undo
  // of a changed field brings its old frames back.
  struct Origin {
    std::string text;
    std::string frames;
  };
  std::array<Origin, 14> origin;

  // Equal texts make equal tags, wherever they were read from.
  bool operator==(const Id3v2Tag& other) const { return field == other.field; }
};

}  // namespace velnor
