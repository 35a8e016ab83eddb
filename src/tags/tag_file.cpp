/*
 * Opens a file read-only for tag reading, keeps its descriptor and size only for a regular file,
 * and serves positioned reads from it. Both constructors hand the descriptor to Adopt.
 */
#include "tags/tag_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/fs.h"

namespace velnor::tags_detail {

namespace {
// O_NONBLOCK keeps the open from waiting on a FIFO; Adopt then drops such non-regular files.
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
}  // namespace

TagFile::TagFile(std::string_view path) {
  Adopt(::open(ToDiskPath(path).c_str(), kOpenFlags));
}

TagFile::TagFile(FolderHandles& folders, std::string_view path) {
  const std::size_t cut = path.rfind(kPathSeparator) + 1;  // 0 without a separator
  Adopt(folders.OpenFile(path.substr(0, cut), path.substr(cut), kOpenFlags));
}

void TagFile::Adopt(int fd) {
  if (fd < 0) {
    // Set only when the open failed; a non-regular file is closed without it.
    refused_ = true;
    return;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return;
  }
  fd_ = fd;
  size_ = st.st_size;
}

TagFile::~TagFile() {
  if (fd_ >= 0) ::close(fd_);
}

bool TagFile::ReadAt(off_t at, std::size_t n, std::string& out) const {
  out.assign(n, '\0');
  std::size_t done = 0;
  while (done < n) {
    ssize_t r = ::pread(fd_, out.data() + done, n - done, at + static_cast<off_t>(done));
    // An interrupted read is retried; a short read continues where it stopped, and end of file or
    // an error ends the loop.
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    done += static_cast<std::size_t>(r);
  }
  // Only the bytes read remain, so a short file gives false with a partial buffer.
  out.resize(done);
  return done == n;
}

std::string TagFile::Head(std::size_t n) const {
  std::string head;
  // Clamped so a short file yields its whole content.
  if (size_ < static_cast<off_t>(n)) n = static_cast<std::size_t>(size_);
  ReadAt(0, n, head);
  return head;
}

}  // namespace velnor::tags_detail
