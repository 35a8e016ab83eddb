// Reading the tags of many files cheaply: a file is opened once, examined on its descriptor and
// read at the offsets the tags live at, with no walk of the path before.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

#include "platform/folder_handles.h"
#include "tags/id3_tag.h"

namespace velnor::tags_detail {

// A regular file (links followed) open for reading, with its length; not open for anything
// else. The open does not block, so a pipe among the files cannot stall a preview.
class TagFile {
 public:
  explicit TagFile(std::string_view path);
  // The file at `path` opened relative to its folder, kept open in `folders`.
  TagFile(FolderHandles& folders, std::string_view path);
  ~TagFile();
  TagFile(const TagFile&) = delete;
  TagFile& operator=(const TagFile&) = delete;

  bool ok() const { return fd_ >= 0; }
  // The file could not be opened at all (not there, or not readable), as opposed to being open
  // but no regular file.
  bool refused() const { return refused_; }
  // Kept when `fd` is a regular file; closed otherwise.
  void Adopt(int fd);
  off_t size() const { return size_; }
  // Exactly `n` bytes from `at` into `out`; false when fewer could be read.
  bool ReadAt(off_t at, std::size_t n, std::string& out) const;
  // The first bytes of the file, at most `n` (fewer only for a shorter file).
  std::string Head(std::size_t n) const;

 private:
  int fd_ = -1;
  off_t size_ = 0;
  bool refused_ = false;
};

// How much of a file's start one read takes: most tags without pictures fit.
constexpr std::size_t kTagHeadBytes = 16 * 1024;

// The tags from an open file. `head` holds the file's first bytes when they were read already
// (empty otherwise); the file is read only where `head` does not reach.
bool Id3v1FromBlock(std::string_view block, Id3v1Tag& tag);
bool Id3v1FromFile(const TagFile& file, std::string_view head, Id3v1Tag& tag);
bool Id3v2FromFile(const TagFile& file, std::string head, Id3v2Tag& tag);

}  // namespace velnor::tags_detail
