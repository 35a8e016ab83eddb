#include "platform/folder_handles.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/fs_detail.h"

namespace velnor {
namespace {

// Rows come folder by folder, so a handful covers a run and the process's descriptors are
// never used up by a tree of thousands of folders.
constexpr std::size_t kMaxOpen = 8;

bool Usable(std::string_view folder, std::string_view a, std::string_view b) {
  auto clean = [](std::string_view s) { return s.find('\0') == std::string_view::npos; };
  return !folder.empty() && folder.back() == kPathSeparator && clean(folder) && clean(a) &&
         clean(b);
}

}  // namespace

FolderHandles::~FolderHandles() {
  for (const Entry& e : open_) ::close(e.fd);
}

int FolderHandles::Open(std::string_view folder) {
  for (std::size_t i = 0; i < open_.size(); ++i) {
    if (open_[i].folder != folder) continue;
    if (i != 0) std::swap(open_[i], open_[0]);
    return open_[0].fd;
  }
  int fd = ::open(ToDiskPath(folder).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (open_.size() == kMaxOpen) {
    ::close(open_.back().fd);
    open_.pop_back();
  }
  open_.insert(open_.begin(), Entry{std::string(folder), fd});
  return fd;
}

bool FolderHandles::Rename(std::string_view folder, std::string_view fromName,
                           std::string_view toName, std::string* why) {
  // A rename onto itself only asks whether the file is there: the path does that.
  int dir = fromName != toName && Usable(folder, fromName, toName) ? Open(folder) : -1;
  if (dir < 0) {
    const std::string f(folder);
    return RenamePath(f + std::string(fromName), f + std::string(toName), why);
  }
  ToDiskPathInto(fromName, fromDisk_);
  ToDiskPathInto(toName, toDisk_);
  int e = fs_detail::RenameDiskAt(dir, fromDisk_, toDisk_);
  if (e != 0 && why) *why = ErrorText(e);
  return e == 0;
}

int FolderHandles::OpenFile(std::string_view folder, std::string_view name, int flags) {
  int dir = Usable(folder, name, {}) ? Open(folder) : -1;
  if (dir < 0)
    return ::open(ToDiskPath(std::string(folder) + std::string(name)).c_str(), flags | O_CLOEXEC);
  return ::openat(dir, ToDiskPath(name).c_str(), flags | O_CLOEXEC);
}

PathInfo FolderHandles::Examine(std::string_view folder, std::string_view name) {
  // An empty name is the folder itself, which the path names better than its handle.
  int dir = !name.empty() && Usable(folder, name, {}) ? Open(folder) : -1;
  if (dir < 0) return ExaminePath(std::string(folder) + std::string(name));
  ToDiskPathInto(name, fromDisk_);
  return fs_detail::ExamineAt(dir, fromDisk_.c_str());
}

FileTimes FolderHandles::ReadTimes(std::string_view folder, std::string_view name,
                                   unsigned kinds) {
  int dir = Usable(folder, name, {}) ? Open(folder) : -1;
  if (dir < 0)
    return fs_detail::ReadFileTimesAt(AT_FDCWD, ToDiskPath(std::string(folder) + std::string(name)),
                                      kinds, &local_);
  return fs_detail::ReadFileTimesAt(dir, ToDiskPath(name), kinds, &local_);
}

void FolderHandles::Forget(std::string_view folder) {
  std::erase_if(open_, [&](const Entry& e) {
    bool below = e.folder.starts_with(folder);
    if (below) ::close(e.fd);
    return below;
  });
}

}  // namespace velnor
