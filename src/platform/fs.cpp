#include "platform/fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/file_descriptor.h"
#include "platform/fs_detail.h"
#include "platform/raw_names.h"
#include "platform/text.h"

namespace velnor {
namespace {

constexpr const char* kDosAttributeName = "user.DOSATTRIB";
constexpr int kStoredBits = kAttrHidden | kAttrSystem | kAttrArchive;

void SetWhy(std::string* why, int err) {
  if (why) *why = ErrorText(err);
}

// A zero byte would end the name on its way to the disk, so the file would get another name
// than the one asked for: such a name is refused.
bool HasZeroByte(std::string_view a, std::string_view b = {}) {
  return a.find('\0') != std::string_view::npos || b.find('\0') != std::string_view::npos;
}

std::string NameOf(std::string_view path) {
  auto slash = path.find_last_of(kPathSeparator);
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The stored DOS bits in Samba's text form ("0x22"); -1 when none are stored. A link's are
// those of the file it names, like its read-only bit (Linux keeps no user attributes on links).
int ReadStoredBits(const std::string& disk) {
  char buf[64];
  ssize_t n = getxattr(disk.c_str(), kDosAttributeName, buf, sizeof buf - 1);
  if (n <= 0) return -1;
  buf[n] = '\0';
  char* end = nullptr;
  long v = std::strtol(buf, &end, 0);
  if (end == buf) return -1;
  return static_cast<int>(v);
}


bool ToTimespec(const CalendarTime& c, timespec& out) {
  if (!IsValidCalendarTime(c)) return false;
  std::tm tm{};
  tm.tm_year = c.year - 1900;
  tm.tm_mon = c.month - 1;
  tm.tm_mday = c.day;
  tm.tm_hour = c.hour;
  tm.tm_min = c.minute;
  tm.tm_sec = c.second;
  tm.tm_isdst = -1;
  std::time_t s = std::mktime(&tm);
  if (s == static_cast<std::time_t>(-1) && !(c.year == 1969 || c.year == 1970)) return false;
  // A clock time skipped when summer time begins does not exist; mktime would move it on.
  if (tm.tm_mday != c.day || tm.tm_hour != c.hour || tm.tm_min != c.minute) return false;
  out.tv_sec = s;
  out.tv_nsec = static_cast<long>(c.millisecond) * 1000000L;
  return true;
}

// The user's extended attributes, the stored hidden, system and archive marks among them, go
// with a copy as the marks do on Windows. Written before the copy may become read-only.
void CopyUserAttributes(int from, int to) {
  ssize_t len = flistxattr(from, nullptr, 0);
  if (len <= 0) return;
  std::string names(static_cast<std::size_t>(len), '\0');
  len = flistxattr(from, names.data(), names.size());
  if (len <= 0) return;
  for (std::size_t i = 0; i < static_cast<std::size_t>(len); i += std::strlen(&names[i]) + 1) {
    const char* name = &names[i];
    if (std::strncmp(name, "user.", 5) != 0) continue;
    ssize_t vlen = fgetxattr(from, name, nullptr, 0);
    if (vlen < 0) continue;
    std::string value(static_cast<std::size_t>(vlen), '\0');
    vlen = fgetxattr(from, name, value.data(), value.size());
    if (vlen >= 0) fsetxattr(to, name, value.data(), static_cast<std::size_t>(vlen), 0);
  }
}

// "<folder of path>/<prefix><pid>-XXXXXX", for mkostemp or mkdtemp.
std::string TemporaryTemplate(const std::string& path, std::string_view prefix) {
  return path.substr(0, path.find_last_of('/') + 1) + std::string(prefix) +
         std::to_string(::getpid()) + "-XXXXXX";
}

bool CopyFileData(const std::string& from, const std::string& to, std::string* why) {
  // Non-blocking, so a pipe or device cannot hold the copy; only regular files are copied.
  FileDescriptor in = FileDescriptor::Open(from, O_RDONLY | O_NONBLOCK);
  if (!in.valid()) return SetWhy(why, errno), false;
  struct stat st {};
  if (fstat(in.get(), &st) != 0) return SetWhy(why, errno), false;
  if (!S_ISREG(st.st_mode)) {
    if (why) *why = "不是普通文件";
    return false;
  }
  // A temporary name in the target folder, renamed into place only when complete.
  std::string tmpl = TemporaryTemplate(to, kCopyPrefix);
  FileDescriptor out(mkostemp(tmpl.data(), O_CLOEXEC));
  if (!out.valid()) return SetWhy(why, errno), false;
  bool ok = true;
  int err = 0;
  char buf[1 << 16];
  for (;;) {
    std::int64_t n = in.Read(buf, sizeof buf);
    if (n < 0 || !out.WriteAll(std::string_view(buf, static_cast<std::size_t>(n)))) {
      ok = false, err = errno;
      break;
    }
    if (n < static_cast<std::int64_t>(sizeof buf)) break;  // the end of the file
  }
  if (ok) {
    CopyUserAttributes(in.get(), out.get());
    fchmod(out.get(), st.st_mode & 07777);
    timespec times[2] = {st.st_atim, st.st_mtim};
    futimens(out.get(), times);
    struct stat written {};
    if (fsync(out.get()) != 0 || fstat(out.get(), &written) != 0 || written.st_size != st.st_size)
      ok = false, err = err ? err : EIO;
  }
  in.Close();
  if (!out.Close() && ok) ok = false, err = errno;
  if (ok && renameat2(AT_FDCWD, tmpl.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno == EINVAL || errno == ENOSYS) {
      if (::link(tmpl.c_str(), to.c_str()) != 0) ok = false, err = errno;
    } else {
      ok = false, err = errno;
    }
  }
  ::unlink(tmpl.c_str());  // after link() or on failure; gone already after a rename
  if (!ok) SetWhy(why, err);
  return ok;
}

// `created` tells the caller whether a folder now stands at `to` that only this copy made,
// so a failed copy cleans up after itself and never removes what was there before.
bool CopyTree(const std::string& from, const std::string& to, std::string* why,
              bool* created = nullptr) {
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) return SetWhy(why, errno), false;
  if (S_ISLNK(st.st_mode)) {
    char target[4096];
    ssize_t n = readlink(from.c_str(), target, sizeof target - 1);
    if (n < 0) return SetWhy(why, errno), false;
    target[n] = '\0';
    if (symlink(target, to.c_str()) != 0) return SetWhy(why, errno), false;
    return true;
  }
  if (!S_ISDIR(st.st_mode)) return CopyFileData(from, to, why);
  if (mkdir(to.c_str(), (st.st_mode & 07777) | S_IRWXU) != 0) return SetWhy(why, errno), false;
  if (created) *created = true;
  {
    FileDescriptor fromFd = FileDescriptor::Open(from, O_RDONLY | O_DIRECTORY);
    FileDescriptor toFd = FileDescriptor::Open(to, O_RDONLY | O_DIRECTORY);
    if (fromFd.valid() && toFd.valid()) CopyUserAttributes(fromFd.get(), toFd.get());
  }
  DIR* d = opendir(from.c_str());
  if (!d) return SetWhy(why, errno), false;
  bool ok = true;
  while (dirent* e = readdir(d)) {
    if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
    if (!CopyTree(from + "/" + e->d_name, to + "/" + e->d_name, why)) {
      ok = false;
      break;
    }
  }
  closedir(d);
  if (ok) chmod(to.c_str(), st.st_mode & 07777);
  return ok;
}

bool RemoveTree(const std::string& path);

// Copies a file, link or folder to `to`, which must not exist. A folder is copied under a
// temporary name beside the target and renamed into place when whole, so a kill in the middle
// never leaves half a folder under the target's name.
bool CopyIntoPlace(const std::string& from, const std::string& to, std::string* why) {
  struct stat st {};
  if (lstat(from.c_str(), &st) != 0) return SetWhy(why, errno), false;
  if (!S_ISDIR(st.st_mode)) return CopyTree(from, to, why);
  std::string temp = TemporaryTemplate(to, kCopyPrefix);
  if (!mkdtemp(temp.data())) return SetWhy(why, errno), false;
  // CopyTree makes the folder itself, with the source's mode.
  ::rmdir(temp.c_str());
  bool created = false;
  if (!CopyTree(from, temp, why, &created)) {
    if (created) RemoveTree(temp);
    return false;
  }
  int e = fs_detail::RenameDiskAt(AT_FDCWD, temp, to);
  if (e != 0) {
    RemoveTree(temp);
    return SetWhy(why, e), false;
  }
  return true;
}

bool RemoveTree(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return false;
  if (S_ISDIR(st.st_mode)) {
    DIR* d = opendir(path.c_str());
    if (!d) return false;
    bool ok = true;
    while (dirent* e = readdir(d)) {
      if (!std::strcmp(e->d_name, ".") || !std::strcmp(e->d_name, "..")) continue;
      ok = RemoveTree(path + "/" + e->d_name) && ok;
    }
    closedir(d);
    return ok && rmdir(path.c_str()) == 0;
  }
  return unlink(path.c_str()) == 0;
}

}  // namespace

// --- Path helpers ---------------------------------------------------------------------------

bool IsAbsolutePath(std::string_view path) { return !path.empty() && path[0] == kPathSeparator; }

std::string FileNameOfPath(std::string_view path) {
  if (!IsAbsolutePath(path)) return {};
  if (path.back() == kPathSeparator) return std::string(path);
  return std::string(path.substr(path.find_last_of(kPathSeparator) + 1));
}

std::string FolderOfPath(std::string_view path) {
  if (path.empty()) return {};
  if (path.back() == kPathSeparator) return std::string(path.substr(0, path.size() - 1));
  auto slash = path.find_last_of(kPathSeparator);
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash));
}

namespace {

// The name part of a path and the position of its last "." (npos without one); false when the
// path is empty or ends with a separator.
bool NamePart(std::string_view path, std::string_view& name, std::size_t& dot) {
  if (path.empty() || path.back() == kPathSeparator) return false;
  auto slash = path.find_last_of(kPathSeparator);
  name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  dot = name.find_last_of('.');
  return true;
}

}  // namespace

std::string ExtensionOfPath(std::string_view path) {
  std::string_view name;
  std::size_t dot;
  if (!NamePart(path, name, dot) || dot == std::string_view::npos) return {};
  return std::string(name.substr(dot + 1));
}

std::string MainNameOfPath(std::string_view path) {
  std::string_view name;
  std::size_t dot;
  if (!NamePart(path, name, dot)) return {};
  return std::string(name.substr(0, dot));
}

std::string WithTrailingSeparator(std::string_view folder) {
  if (folder.empty()) return {};
  std::string out(folder);
  if (out.back() != kPathSeparator) out.push_back(kPathSeparator);
  return out;
}

std::string ToDiskPath(std::string_view path) {
  std::string out;
  ToDiskPathInto(path, out);
  return out;
}

void ToDiskPathInto(std::string_view path, std::string& out) {
  if (!HoldsRawBytes(path)) return GbToUtf8Into(path, out);
  out.clear();
  AppendDiskBytes(path, out);
}

std::string FromDiskPath(std::string_view diskPath) {
  if (IsAscii(diskPath)) return std::string(diskPath);
  if (IsValidUtf8(diskPath)) return Utf8ToGb(diskPath);
  // Each component by itself: a folder not in UTF-8 leaves the names inside it as they are.
  std::string out;
  std::size_t from = 0;
  while (true) {
    const std::size_t slash = diskPath.find(kPathSeparator, from);
    AppendDiskComponent(diskPath.substr(from, slash - from), out);
    if (slash == std::string_view::npos) return out;
    out.push_back(kPathSeparator);
    from = slash + 1;
  }
}

// --- Examination ----------------------------------------------------------------------------

PathInfo ExaminePath(std::string_view path) {
  return fs_detail::ExamineAt(AT_FDCWD, ToDiskPath(path).c_str());
}

PathInfo fs_detail::ExamineAt(int dir, const char* disk) {
  PathInfo info;
  struct stat st {};
  if (fstatat(dir, disk, &st, AT_SYMLINK_NOFOLLOW) != 0) return info;
  info.exists = true;
  info.identity = {st.st_dev, st.st_ino};
  info.isLink = S_ISLNK(st.st_mode);
  info.isDirectory = S_ISDIR(st.st_mode);
  if (info.isLink) {
    struct stat target {};
    if (fstatat(dir, disk, &target, 0) == 0 && !S_ISDIR(target.st_mode)) st = target;
  }
  info.size = info.isDirectory ? 0 : static_cast<std::int64_t>(st.st_size);
  return info;
}

FileIdentity IdentityOf(std::string_view path) { return StampOf(path).id; }

FileStamp StampOf(std::string_view path) {
  struct stat st {};
  if (lstat(ToDiskPath(path).c_str(), &st) != 0) return {};
  return {{st.st_dev, st.st_ino},
          static_cast<std::int64_t>(st.st_size),
          static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

bool PathExists(std::string_view path) { return ExaminePath(path).exists; }
bool IsDirectory(std::string_view path) { return ExaminePath(path).isDirectory; }

int GetAttributes(std::string_view path) {
  std::string disk = ToDiskPath(path);
  struct stat lst {};
  if (lstat(disk.c_str(), &lst) != 0) return -1;
  struct stat st = lst;
  if (S_ISLNK(lst.st_mode)) stat(disk.c_str(), &st);  // a dangling link keeps its own mode
  int bits = 0;
  if (S_ISDIR(lst.st_mode)) bits |= kAttrDirectory;
  if (!(st.st_mode & S_IWUSR)) bits |= kAttrReadOnly;
  int stored = ReadStoredBits(disk);
  if (stored > 0) bits |= stored & kStoredBits;
  std::string name = NameOf(disk);
  if (!name.empty() && name[0] == '.') bits |= kAttrHidden;
  return bits;
}

bool SetAttributes(std::string_view path, int bits, std::string* why) {
  std::string disk = ToDiskPath(path);
  struct stat st {};
  if (stat(disk.c_str(), &st) != 0) return SetWhy(why, errno), false;
  mode_t mode = st.st_mode & 07777;
  mode_t wanted = (bits & kAttrReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);

  // Hidden by a leading dot needs no stored bit; anything else is stored.
  std::string name = NameOf(disk);
  int storedWanted = bits & kStoredBits;
  if (!name.empty() && name[0] == '.') storedWanted &= ~kAttrHidden;
  int storedNow = std::max(ReadStoredBits(disk), 0) & kStoredBits;
  if (storedWanted != storedNow) {
    // Writing the extended attribute needs a writable file, so the stored bits go first while
    // it is writable, and the read-only bit last; a refusal leaves the file as it was.
    bool lifted = !(mode & S_IWUSR);
    if (lifted && chmod(disk.c_str(), mode | S_IWUSR) != 0) return SetWhy(why, errno), false;
    int rc;
    if (storedWanted == 0) {
      rc = removexattr(disk.c_str(), kDosAttributeName);
      if (rc != 0 && errno == ENODATA) rc = 0;
    } else {
      char text[16];
      std::snprintf(text, sizeof text, "0x%x", storedWanted);
      rc = setxattr(disk.c_str(), kDosAttributeName, text, std::strlen(text), 0);
    }
    if (rc != 0) {
      int e = errno;
      if (lifted) chmod(disk.c_str(), mode);
      if (why) {
        *why = storedWanted != 0 && (e == ENOTSUP || e == EPERM)
                   ? "该文件系统不能保存隐藏、系统或存档属性"
                   : ErrorText(e);
      }
      return false;
    }
    if (lifted) mode |= S_IWUSR;
  }
  if (wanted != mode && chmod(disk.c_str(), wanted) != 0) return SetWhy(why, errno), false;
  return true;
}

FileTimes ReadFileTimes(std::string_view path) {
  return fs_detail::ReadFileTimesAt(AT_FDCWD, ToDiskPath(path));
}

FileTimes fs_detail::ReadFileTimesAt(int dir, const std::string& disk, unsigned kinds,
                                     LocalTimes* local) {
  FileTimes times;
  unsigned mask = 0;
  if (kinds & kTimeCreated) mask |= STATX_BTIME | STATX_CTIME;
  if (kinds & kTimeAccessed) mask |= STATX_ATIME;
  if (kinds & kTimeModified) mask |= STATX_MTIME;
  struct statx sx {};
  if (statx(dir, disk.c_str(), 0, mask, &sx) != 0) return times;
  auto calendar = [&](const statx_timestamp& t) {
    return local ? local->Of(t.tv_sec, t.tv_nsec) : LocalCalendarTime(t.tv_sec, t.tv_nsec);
  };
  if (kinds & kTimeCreated)
    times.created = calendar((sx.stx_mask & STATX_BTIME) ? sx.stx_btime : sx.stx_ctime);
  if (kinds & kTimeAccessed) times.accessed = calendar(sx.stx_atime);
  if (kinds & kTimeModified) times.modified = calendar(sx.stx_mtime);
  return times;
}

CalendarTime LocalTimes::Of(std::int64_t seconds, std::int64_t nanoseconds) {
  if (!known_ || seconds != second_) {
    calendar_ = LocalCalendarTime(seconds, 0);
    known_ = true;
    second_ = seconds;
  }
  // A moment the calendar cannot hold stays all zero, as LocalCalendarTime gives it.
  if (calendar_ == CalendarTime{}) return calendar_;
  CalendarTime t = calendar_;
  t.millisecond = static_cast<int>(nanoseconds / 1000000);
  return t;
}

CalendarTime LocalCalendarTime(std::int64_t seconds, std::int64_t nanoseconds) {
  CalendarTime t;
  std::time_t s = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (!localtime_r(&s, &tm)) return t;
  t.year = tm.tm_year + 1900;
  t.month = tm.tm_mon + 1;
  t.dayOfWeek = tm.tm_wday;
  t.day = tm.tm_mday;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.millisecond = static_cast<int>(nanoseconds / 1000000);
  return t;
}

bool IsValidCalendarTime(const CalendarTime& t) {
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (t.year < 1 || t.year > 9999 || t.month < 1 || t.month > 12) return false;
  bool leap = (t.year % 4 == 0 && t.year % 100 != 0) || t.year % 400 == 0;
  int days = kDays[t.month - 1] - (t.month == 2 && !leap ? 1 : 0);
  return t.day >= 1 && t.day <= days && t.hour >= 0 && t.hour < 24 && t.minute >= 0 &&
         t.minute < 60 && t.second >= 0 && t.second < 60 && t.millisecond >= 0 &&
         t.millisecond < 1000;
}

bool SetAccessAndWriteTimes(std::string_view path, const CalendarTime* accessed,
                            const CalendarTime* modified, std::string* why) {
  timespec ts[2];
  ts[0].tv_nsec = UTIME_OMIT;
  ts[1].tv_nsec = UTIME_OMIT;
  if ((accessed && !ToTimespec(*accessed, ts[0])) || (modified && !ToTimespec(*modified, ts[1]))) {
    if (why) *why = "时间超出范围";
    return false;
  }
  if (utimensat(AT_FDCWD, ToDiskPath(path).c_str(), ts, 0) != 0) return SetWhy(why, errno), false;
  return true;
}

// --- Operations -------------------------------------------------------------------------------

namespace {

// 0 or the errno of a rename that never replaces an existing target. Both names are taken
// relative to `dir` (AT_FDCWD: the working folder, so absolute paths work as they are).
int RenameDiskOnce(int dir, const std::string& src, const std::string& dst) {
  if (renameat2(dir, src.c_str(), dir, dst.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // The file system refuses the flag: keep the never-replace promise by other means.
  struct stat st {};
  if (fstatat(dir, src.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) {
    if (::linkat(dir, src.c_str(), dir, dst.c_str(), 0) == 0) {
      if (::unlinkat(dir, src.c_str(), 0) != 0) {
        int e = errno;
        ::unlinkat(dir, dst.c_str(), 0);
        return e;
      }
      return 0;
    }
    if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    // No hard links either: check, then rename, as for folders.
  }
  struct stat existing {};
  if (fstatat(dir, dst.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  return ::renameat(dir, src.c_str(), dir, dst.c_str()) == 0 ? 0 : errno;
}

// The folder part of a path, separator included ("" for a bare name).
std::size_t FolderPartLength(const std::string& path) {
  std::size_t cut = path.find_last_of('/');
  return cut == std::string::npos ? 0 : cut + 1;
}

// On a file system that ignores case (FAT, exFAT), "a.txt" -> "A.txt" finds its own file as
// the existing target. True when `dst` is `src` itself under a name differing only in case.
bool SameFileOtherCase(int dir, const std::string& src, const std::string& dst) {
  std::size_t cut = FolderPartLength(src);
  if (cut != FolderPartLength(dst) || src.compare(0, cut, dst, 0, cut) != 0) return false;
  if (AsciiLower(src.substr(cut)) != AsciiLower(dst.substr(cut))) return false;
  struct stat a {}, b {};
  return fstatat(dir, src.c_str(), &a, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstatat(dir, dst.c_str(), &b, AT_SYMLINK_NOFOLLOW) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

namespace fs_detail {

int RenameDiskAt(int dir, const std::string& src, const std::string& dst) {
  int e = RenameDiskOnce(dir, src, dst);
  if (e != EEXIST || !SameFileOtherCase(dir, src, dst)) return e;
  // A change of case only: through a temporary name in the same folder, and back on failure.
  std::string folder = src.substr(0, FolderPartLength(src));
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string temp = folder + ".velnor-case-" + std::to_string(::getpid()) + "-" +
                       std::to_string(attempt);
    int first = RenameDiskOnce(dir, src, temp);
    if (first == EEXIST) continue;
    if (first != 0) return first;
    int second = RenameDiskOnce(dir, temp, dst);
    if (second != 0) RenameDiskOnce(dir, temp, src);
    return second;
  }
  return EEXIST;
}

}  // namespace fs_detail

namespace {

// 0 or the errno of a rename that never replaces an existing target.
int RenameDisk(const std::string& src, const std::string& dst) {
  return fs_detail::RenameDiskAt(AT_FDCWD, src, dst);
}

}  // namespace

bool RenamePath(std::string_view from, std::string_view to, std::string* why) {
  if (HasZeroByte(from, to)) return SetWhy(why, EINVAL), false;
  if (from == to) {
    if (PathExists(from)) return true;
    return SetWhy(why, ENOENT), false;
  }
  int e = RenameDisk(ToDiskPath(from), ToDiskPath(to));
  if (e != 0) return SetWhy(why, e), false;
  return true;
}

bool MovePath(std::string_view from, std::string_view to, std::string* why) {
  if (HasZeroByte(from, to)) return SetWhy(why, EINVAL), false;
  if (from == to) return RenamePath(from, to, why);
  std::string src = ToDiskPath(from), dst = ToDiskPath(to);
  int e = RenameDisk(src, dst);
  if (e == 0) return true;
  if (e != EXDEV) return SetWhy(why, e), false;
  struct stat probe {};
  if (lstat(dst.c_str(), &probe) == 0) return SetWhy(why, EEXIST), false;
  // Across file systems: copy everything, and only then remove the source.
  if (!CopyIntoPlace(src, dst, why)) return false;
  if (!RemoveTree(src)) {
    if (why) *why = "已复制到目标，但无法删除原文件";
    return false;
  }
  return true;
}

bool CopyPath(std::string_view from, std::string_view to, std::string* why) {
  if (HasZeroByte(from, to)) return SetWhy(why, EINVAL), false;
  std::string src = ToDiskPath(from), dst = ToDiskPath(to);
  struct stat probe {};
  if (lstat(dst.c_str(), &probe) == 0) return SetWhy(why, EEXIST), false;
  if (lstat(src.c_str(), &probe) != 0) return SetWhy(why, errno), false;
  return CopyIntoPlace(src, dst, why);
}

bool RenameIdentified(std::string_view from, std::string_view to, const FileIdentity& expected,
                      std::string* why) {
  if (HasZeroByte(from, to)) return SetWhy(why, EINVAL), false;
  const std::size_t cut = from.find_last_of(kPathSeparator);
  const std::string_view folder = from.substr(0, cut == std::string_view::npos ? 0 : cut + 1);
  const std::string_view fromName = from.substr(folder.size()), toName = to.substr(folder.size());
  auto isName = [](std::string_view n) {
    return !n.empty() && n != "." && n != ".." && n.find(kPathSeparator) == std::string_view::npos;
  };
  if (folder.empty() || !to.starts_with(folder) || !isName(fromName) || !isName(toName))
    return SetWhy(why, EINVAL), false;
  if (!expected.known()) {
    if (why) *why = "无法确认是本程序更改过的文件";
    return false;
  }
  FileDescriptor dir = FileDescriptor::Open(ToDiskPath(folder), O_PATH | O_DIRECTORY);
  if (!dir.valid()) return SetWhy(why, errno), false;
  const std::string fromDisk = ToDiskPath(fromName), toDisk = ToDiskPath(toName);
  struct stat st {};
  if (fstatat(dir.get(), fromDisk.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
    return SetWhy(why, errno), false;
  if (FileIdentity{st.st_dev, st.st_ino} != expected) {
    if (why) *why = "文件已被替换";
    return false;
  }
  if (fromName == toName) return true;
  int e = fs_detail::RenameDiskAt(dir.get(), fromDisk, toDisk);
  if (e != 0) return SetWhy(why, e), false;
  return true;
}

int RemoveLeftTemporaries(std::string_view folder, std::string_view prefix, long pid) {
  const std::string start = std::string(prefix) + std::to_string(pid) + "-";
  const std::string disk = ToDiskPath(WithTrailingSeparator(folder));
  DIR* d = opendir(disk.c_str());
  if (!d) return 0;
  std::vector<std::string> left;
  while (dirent* e = readdir(d)) {
    std::string_view name(e->d_name);
    if (name.size() == start.size() + 6 && name.starts_with(start)) left.emplace_back(name);
  }
  closedir(d);
  int removed = 0;
  for (const std::string& name : left) removed += RemoveTree(disk + name) ? 1 : 0;
  return removed;
}

bool DeletePath(std::string_view path, std::string* why) {
  std::string disk = ToDiskPath(path);
  struct stat st {};
  if (lstat(disk.c_str(), &st) != 0) return SetWhy(why, errno), false;
  int rc = S_ISDIR(st.st_mode) ? rmdir(disk.c_str()) : unlink(disk.c_str());
  if (rc != 0) return SetWhy(why, errno), false;
  return true;
}

bool CreateFolder(std::string_view path, std::string* why) {
  if (HasZeroByte(path)) return SetWhy(why, EINVAL), false;
  if (mkdir(ToDiskPath(path).c_str(), 0777) != 0) return SetWhy(why, errno), false;
  return true;
}

bool CreateSymbolicLink(std::string_view target, std::string_view linkPath, std::string* why) {
  if (HasZeroByte(target, linkPath)) return SetWhy(why, EINVAL), false;
  if (symlink(ToDiskPath(target).c_str(), ToDiskPath(linkPath).c_str()) != 0)
    return SetWhy(why, errno), false;
  return true;
}

namespace {
std::string DiskPathThroughLinks(std::string disk) {
  struct stat lst {};
  if (lstat(disk.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
    if (char* resolved = realpath(disk.c_str(), nullptr)) {
      disk = resolved;
      std::free(resolved);
    }
  }
  return disk;
}
}  // namespace

std::string PathThroughLinks(std::string_view path) {
  return FromDiskPath(DiskPathThroughLinks(ToDiskPath(path)));
}

std::string ReadLinkTarget(std::string_view linkPath) {
  char buf[4096];
  ssize_t n = readlink(ToDiskPath(linkPath).c_str(), buf, sizeof buf - 1);
  if (n < 0) return {};
  return FromDiskPath(std::string_view(buf, static_cast<std::size_t>(n)));
}

namespace {

// Walks a folder's entries ("." and ".." left out) in the order the file system gives them,
// with each entry's type from the directory itself where it says (no stat per entry).
// `visit(name, type, fd)` gets the raw name, the d_type and the folder's descriptor.
template <class Visit>
bool WalkDirectory(std::string_view folder, Visit visit) {
  std::string disk = ToDiskPath(folder);
  FileDescriptor owned = FileDescriptor::Open(disk, O_RDONLY | O_DIRECTORY);
  if (!owned.valid()) return false;
  DIR* d = fdopendir(owned.get());
  if (!d) return false;
  // The directory stream closes it from here on.
  int fd = owned.release();
  while (dirent* e = readdir(d)) {
    const char* n = e->d_name;
    if (n[0] == '.' && (n[1] == '\0' || (n[1] == '.' && n[2] == '\0'))) continue;
    visit(std::string_view(n), e->d_type, fd);
  }
  closedir(d);
  return true;
}

bool IsFolderAt(int fd, const char* name, bool followLink) {
  struct stat st {};
  return fstatat(fd, name, &st, followLink ? 0 : AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool ListDirectory(std::string_view folder, std::vector<DirEntry>& out) {
  return WalkDirectory(folder, [&](std::string_view name, unsigned char type, int fd) {
    const bool isDir = type == DT_DIR || (type == DT_UNKNOWN && IsFolderAt(fd, name.data(), false));
    out.push_back({FromDiskPath(name), isDir});
  });
}

bool ListSubfolders(std::string_view folder, std::vector<std::string>& out) {
  return WalkDirectory(folder, [&](std::string_view name, unsigned char type, int fd) {
    // Files cost nothing here but the walk: only what may be a folder is looked at.
    if (type != DT_DIR && type != DT_UNKNOWN && type != DT_LNK) return;
    if (type != DT_DIR && !IsFolderAt(fd, name.data(), true)) return;
    out.push_back(FromDiskPath(name));
  });
}

bool IsRegularFile(std::string_view path) {
  struct stat st {};
  return stat(ToDiskPath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool ReadWholeFile(std::string_view path, std::string& out) {
  out.clear();
  // Opened without blocking and checked after opening, so a pipe or device put under the name
  // can neither hold the reader nor feed it without end.
  FileDescriptor fd = FileDescriptor::Open(ToDiskPath(path), O_RDONLY | O_NONBLOCK);
  if (!fd.valid()) return false;
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  return fd.ReadToEnd(out);
}

bool WriteFileReplacing(std::string_view path, std::string_view data, std::string* why) {
  // Through a link to the file it names: renaming over the link would replace the link itself
  // and leave the file it points to unchanged.
  std::string disk = DiskPathThroughLinks(ToDiskPath(path));
  std::string tmpl = TemporaryTemplate(disk, kRewritePrefix);
  FileDescriptor fd(mkostemp(tmpl.data(), O_CLOEXEC));
  if (!fd.valid()) return SetWhy(why, errno), false;
  // The new content takes over the old file's mode, owner (where allowed) and user extended
  // attributes, so the stored hidden, system and archive marks stay.
  struct stat st {};
  bool existed = stat(disk.c_str(), &st) == 0;
  fchmod(fd.get(), existed ? (st.st_mode & 07777) : 0644);
  if (existed) {
    if (fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
      // Only the owner's group may be kept by an ordinary user; the file stays theirs then.
    }
    FileDescriptor old = FileDescriptor::Open(disk, O_RDONLY | O_NONBLOCK);
    if (old.valid()) CopyUserAttributes(old.get(), fd.get());
  }
  bool ok = true;
  int err = 0;
  if (!fd.WriteAll(data)) ok = false, err = errno;
  if (ok && fsync(fd.get()) != 0) ok = false, err = errno;
  if (!fd.Close() && ok) ok = false, err = errno;
  if (ok && ::rename(tmpl.c_str(), disk.c_str()) != 0) ok = false, err = errno;
  if (!ok) {
    ::unlink(tmpl.c_str());
    SetWhy(why, err);
  }
  return ok;
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  return FromDiskPath(home && *home ? home : "/");
}

std::string MakePrivateTemporaryFolder(std::string_view prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string tmpl = std::string(base && *base == '/' ? base : "/tmp") + "/" + std::string(prefix) + "XXXXXX";
  // mkdtemp makes it with mode 0700.
  if (!mkdtemp(tmpl.data())) return {};
  return FromDiskPath(tmpl);
}

bool RemoveFolderTree(std::string_view path) { return RemoveTree(ToDiskPath(path)); }

std::string ConfigFolder() {
  if (const char* dir = std::getenv("VELNOR_CONFIG_DIR"); dir && *dir) return FromDiskPath(dir);
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
    return FromDiskPath(std::string(xdg) + "/velnor");
  return HomeFolder() + "/.config/velnor";
}

std::string ErrorText(int err) {
  switch (err) {
    case EEXIST:
    case ENOTEMPTY:
      return err == EEXIST ? "目标已存在" : "文件夹不是空的";
    case ENOENT:
      return "文件或文件夹不存在";
    case EACCES:
    case EPERM:
      return "没有权限";
    case EROFS:
      return "只读的文件系统";
    case ENOSPC:
      return "磁盘空间不足";
    case ENAMETOOLONG:
      return "名称太长";
    case EINVAL:
      return "名称无效";
    case EBUSY:
      return "文件正在使用";
    case ENOTDIR:
      return "路径中有一项不是文件夹";
    case EISDIR:
      return "目标是文件夹";
    case EXDEV:
      return "不能跨文件系统操作";
    default:
      return FromDiskPath(std::strerror(err));
  }
}

}  // namespace velnor
