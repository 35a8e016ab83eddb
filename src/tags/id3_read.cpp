#include "tags/id3_read.h"

#include "tags/tag_file.h"

namespace velnor {

Id3TagsFound ReadId3Tags(std::string_view path, Id3v1Tag& v1, Id3v2Tag& v2) {
  using namespace tags_detail;
  TagFile file(path);
  if (!file.ok()) return {};
  std::string head = file.Head(kTagHeadBytes);
  Id3TagsFound found;
  found.v1 = Id3v1FromFile(file, head, v1);
  found.v2 = Id3v2FromFile(file, std::move(head), v2);
  return found;
}

}  // namespace velnor
