// Puts back what the last execute run changed.
#pragma once

#include <functional>
#include <string>

#include "core/workspace.h"
#include "tags/id3_tag.h"

namespace velnor {

// How undo writes old tags back; the tag layer provides them (this layer cannot reach it).
// A missing writer makes each entry of its kind fail.
struct Id3Writers {
  std::function<bool(const std::string& path, const Id3v1Tag& tag)> v1;
  std::function<bool(const std::string& path, const Id3v2Tag& tag)> v2;
};

// Replays the first non-empty kind of the record (names, attributes, times, ID3v1, ID3v2) from
// its last entry back to its first, then empties the whole record. Entries whose row is gone are
// skipped. Refused while another task runs. Failures are shown in a tips popup; returns their
// number.
int Undo(Workspace& ws, const Id3Writers& tagWriters = {});

}  // namespace velnor
