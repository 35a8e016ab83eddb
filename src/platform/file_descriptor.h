// The one owner of an open POSIX file descriptor: closed exactly once, however the code that
// opened it returns. Its transfers go on after an interrupted call (EINTR) and after a short
// read or write, so a caller never takes part of a file for the whole of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace velnor {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor();
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  // open(2) of a path in the disk's bytes (not internal text), retried when interrupted.
  // O_CLOEXEC is always added. Invalid (errno set) when the open fails.
  static FileDescriptor Open(const std::string& diskPath, int flags, unsigned mode = 0);

  bool valid() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // Gives the descriptor up without closing it (to fdopendir, say).
  int release();
  // Closes now. False, errno set, when close reports an error: a write the kernel had delayed
  // may have failed, so a caller that wrote must check it.
  bool Close();

  // Up to `size` bytes from the current position, fewer only at the end of the file; -1 on an
  // error (errno set).
  std::int64_t Read(void* buffer, std::size_t size);
  // The same at a byte offset, without moving the position (pread).
  std::int64_t ReadAt(void* buffer, std::size_t size, std::int64_t offset);
  // Everything from the current position to the end, appended to `out`.
  bool ReadToEnd(std::string& out);
  // All of `data` at the current position / at a byte offset; false (errno set) on an error.
  bool WriteAll(std::string_view data);
  bool WriteAllAt(std::string_view data, std::int64_t offset);

 private:
  int fd_ = -1;
};

}  // namespace velnor
