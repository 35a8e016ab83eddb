#include "platform/file_descriptor.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace velnor {

namespace {

// One loop for all four transfers: `step`(done) moves the next part and returns what it moved,
// 0 at the end of the file, or -1 with errno.
template <class Step>
std::int64_t Transfer(std::size_t size, Step&& step) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = step(done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(done);
}

}  // namespace

FileDescriptor::~FileDescriptor() {
  if (fd_ >= 0) ::close(fd_);
}

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

FileDescriptor FileDescriptor::Open(const std::string& diskPath, int flags, unsigned mode) {
  int fd;
  do {
    fd = ::open(diskPath.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode));
  } while (fd < 0 && errno == EINTR);
  return FileDescriptor(fd);
}

int FileDescriptor::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

bool FileDescriptor::Close() {
  if (fd_ < 0) return true;
  // Linux releases the descriptor even when close fails; trying again could close another
  // file's new descriptor.
  return ::close(release()) == 0;
}

std::int64_t FileDescriptor::Read(void* buffer, std::size_t size) {
  char* out = static_cast<char*>(buffer);
  return Transfer(size, [&](std::size_t done) { return ::read(fd_, out + done, size - done); });
}

std::int64_t FileDescriptor::ReadAt(void* buffer, std::size_t size, std::int64_t offset) {
  char* out = static_cast<char*>(buffer);
  return Transfer(size, [&](std::size_t done) {
    return ::pread(fd_, out + done, size - done, static_cast<off_t>(offset + done));
  });
}

bool FileDescriptor::ReadToEnd(std::string& out) {
  char buffer[1 << 16];
  for (;;) {
    std::int64_t n = Read(buffer, sizeof buffer);
    if (n < 0) return false;
    out.append(buffer, static_cast<std::size_t>(n));
    if (n < static_cast<std::int64_t>(sizeof buffer)) return true;
  }
}

bool FileDescriptor::WriteAll(std::string_view data) {
  std::int64_t n = Transfer(data.size(), [&](std::size_t done) {
    return ::write(fd_, data.data() + done, data.size() - done);
  });
  // A write that takes nothing without an error would loop for ever; it counts as a full disk.
  if (n >= 0 && static_cast<std::size_t>(n) < data.size()) errno = ENOSPC;
  return n == static_cast<std::int64_t>(data.size());
}

bool FileDescriptor::WriteAllAt(std::string_view data, std::int64_t offset) {
  std::int64_t n = Transfer(data.size(), [&](std::size_t done) {
    return ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
  });
  if (n >= 0 && static_cast<std::size_t>(n) < data.size()) errno = ENOSPC;
  return n == static_cast<std::int64_t>(data.size());
}

}  // namespace velnor
