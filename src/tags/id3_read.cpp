/*
 * Reads both ID3 tags of a file through one TagFile: its head, up to kTagHeadBytes, is read once
 * and handed to both the v1 and the v2 reader, so a file that fits in the head needs no second
 * read. The two public entries differ only in how the TagFile is opened.
 */
#include "tags/id3_read.h"

#include "tags/tag_file.h"

namespace velnor {
namespace {

Id3TagsFound ReadOpenFile(const tags_detail::TagFile& file, Id3v1Tag& v1, Id3v2Tag& v2) {
  using namespace tags_detail;
  // A file that cannot be opened reports no tag, and unreadable is set only when the open was
  // refused.
  if (!file.ok()) return {.unreadable = file.refused()};
  std::string head = file.Head(kTagHeadBytes);
  Id3TagsFound found;
  found.v1 = Id3v1FromFile(file, head, v1);
  found.v2 = Id3v2FromFile(file, std::move(head), v2);
  return found;
}

}  // namespace

Id3TagsFound ReadId3Tags(std::string_view path, Id3v1Tag& v1, Id3v2Tag& v2) {
  return ReadOpenFile(tags_detail::TagFile(path), v1, v2);
}

Id3TagsFound ReadId3Tags(FolderHandles& folders, std::string_view path, Id3v1Tag& v1,
                         Id3v2Tag& v2) {
  return ReadOpenFile(tags_detail::TagFile(folders, path), v1, v2);
}

}  // namespace velnor
