// Work on many files of a few folders: each folder's path is looked up once, the folder kept
// open, and every file then named relative to it, so a rename or a look at a file's times is
// one system call that walks no path.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/fs.h"

namespace velnor {

// Open folders by their text, for the length of one run over the rows; not thread-safe. An open
// folder stays the same folder when it is renamed or moved: the run must Forget a folder it
// renames or moves itself (and everything below it), as a path would no longer name it.
class FolderHandles {
 public:
  FolderHandles() = default;
  ~FolderHandles();
  FolderHandles(const FolderHandles&) = delete;
  FolderHandles& operator=(const FolderHandles&) = delete;

  // RenamePath(folder + fromName, folder + toName, why), with the same results. `folder` is
  // folder text ending with the separator, as the rows hold it; other text, or a folder that
  // cannot be opened, goes through the paths.
  bool Rename(std::string_view folder, std::string_view fromName, std::string_view toName,
              std::string* why = nullptr);
  // open(folder + name, flags) with the close-on-exec flag added, or -1; the caller closes it.
  int OpenFile(std::string_view folder, std::string_view name, int flags);
  // ExaminePath(folder + name).
  PathInfo Examine(std::string_view folder, std::string_view name);
  // ReadFileTimes(folder + name), the `kinds` asked only (the others stay zero).
  FileTimes ReadTimes(std::string_view folder, std::string_view name, unsigned kinds = kAllTimes);

  // Closes the handles of this folder and of every folder below it.
  void Forget(std::string_view folder);

 private:
  // The open folder, or -1.
  int Open(std::string_view folder);

  struct Entry {
    std::string folder;
    int fd;
  };
  std::vector<Entry> open_;  // most recently used first, a few at most
  std::string fromDisk_, toDisk_;  // a rename's names on disk, their storage kept
  LocalTimes local_;
};

}  // namespace velnor
