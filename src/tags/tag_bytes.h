// A file's ID3v2 tag as stored bytes, so undo can put it back exactly as it was, frames the
// program does not know and padding included, even after a restart.
#pragma once

#include <string>
#include <string_view>

namespace velnor {

struct Id3v2Bytes {
  bool valid = false;  // the file could be read
  std::string bytes;   // the whole tag at the file's start; empty when it had none
};
Id3v2Bytes CaptureId3v2Bytes(std::string_view path);
// Replaces whatever ID3v2 tag the file starts with now by `bytes` (none when empty).
bool RestoreId3v2Bytes(std::string_view path, std::string_view bytes);

}  // namespace velnor
