// The ID3v1.1 block: the last 128 bytes of an MP3 file, beginning with "TAG".
#pragma once

#include <string>
#include <string_view>

#include "tags/id3_tag.h"

namespace velnor {

// True when the file ends in a 128-byte block beginning with "TAG"; the tag is then filled
// (field 0 "TAG"). Otherwise the tag is left as it was.
bool ReadId3v1(std::string_view path, Id3v1Tag& tag);

// Writes fields 1 to 8 as the file's ID3v1 block: the old block is overwritten in place, or a
// new one is appended. False, with the file untouched, when a text is longer than its field,
// when title, artist, album, year and comment are all empty, when the track or a numeric
// genre lies outside 0-255, when the file is read-only, or when the file cannot be written.
// A record read by ReadId3v1 is written back as the same block.
bool WriteId3v1(std::string_view path, const Id3v1Tag& tag);

// Removes the file's ID3v1 block (undo of a write into a file that had none). True when the
// file has no block afterwards.
bool RemoveId3v1(std::string_view path);

// Puts back a tag recorded by ReadId3v1 before a change (undo): a record of a file that had no
// block (field 0 empty) removes the block, any other record is written.
bool RestoreId3v1(std::string_view path, const Id3v1Tag& recorded);

// The last 128 bytes of a file and its length, to put an ID3v1 write back exactly.
struct Id3v1Block {
  bool valid = false;  // the file could be read
  long long size = 0;  // file length before the write
  std::string tail;    // its last 128 bytes (fewer for a short file)
};
Id3v1Block CaptureId3v1Block(std::string_view path);
// Undoes a WriteId3v1 made after the capture: the old block is put back or the appended one cut.
bool RestoreId3v1Block(std::string_view path, const Id3v1Block& block);

}  // namespace velnor
