// File-system facilities with the semantics the rename rules rely on: a rename, move or copy
// never replaces an existing target, folders are deleted only when empty, and every path is
// internal text (GB18030) converted to the UTF-8 of the disk here and nowhere else.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace velnor {

constexpr char kPathSeparator = '/';

// --- Path helpers ---------------------------------------------------------------------------
// The name after the last separator; empty for an empty or relative path, the whole path when
// it ends with a separator.
std::string FileNameOfPath(std::string_view path);
// The text before the last separator (a trailing separator is dropped first).
std::string FolderOfPath(std::string_view path);
// The text after the last "." of the name part; empty when the path ends with a separator.
std::string ExtensionOfPath(std::string_view path);
// The name part without its last "." and what follows (all of it without a "."; empty for
// '.profile'); empty when the path is empty or ends with a separator. The one place that says
// what a main name is, for rules, placeholders and shortcuts alike.
std::string MainNameOfPath(std::string_view path);
// Folder text with exactly one trailing separator ("" stays "", "/" stays "/").
std::string WithTrailingSeparator(std::string_view folder);
bool IsAbsolutePath(std::string_view path);

// Internal text <-> bytes of a path on disk. A component that is not UTF-8 keeps its bytes
// both ways (raw_names.h).
std::string ToDiskPath(std::string_view path);
// The same into `out`, whose storage is reused.
void ToDiskPathInto(std::string_view path, std::string& out);
std::string FromDiskPath(std::string_view diskPath);

// --- Attributes and times ---------------------------------------------------------------------
enum AttributeBit : int {
  kAttrReadOnly = 1,
  kAttrHidden = 2,
  kAttrSystem = 4,
  kAttrDirectory = 16,
  kAttrArchive = 32,
};

struct CalendarTime {
  int year = 0, month = 0, dayOfWeek = 0, day = 0, hour = 0, minute = 0, second = 0,
      millisecond = 0;
  bool operator==(const CalendarTime&) const = default;
};

struct FileTimes {
  CalendarTime created, accessed, modified;
  bool operator==(const FileTimes&) const = default;
};

// Which file a path names: its device and inode. What a run changed is known by it later, so
// undo and recovery never act on a file put under the same name since.
struct FileIdentity {
  std::uint64_t device = 0, inode = 0;
  bool known() const { return inode != 0; }
  bool operator==(const FileIdentity&) const = default;
};

// A file as a rewrite left it: identity, size and modification time (nanoseconds).
struct FileStamp {
  FileIdentity id;
  std::int64_t size = 0, modifiedNs = 0;
  bool operator==(const FileStamp&) const = default;
};

struct PathInfo {
  FileIdentity identity;  // of the path itself, a link not followed
  bool exists = false;
  bool isDirectory = false;  // a real folder, not a link to one
  bool isLink = false;
  std::int64_t size = 0;
};

PathInfo ExaminePath(std::string_view path);
// Identity and stamp of a path itself (a link is not followed); unknown when it is missing.
FileIdentity IdentityOf(std::string_view path);
FileStamp StampOf(std::string_view path);
bool PathExists(std::string_view path);
bool IsDirectory(std::string_view path);

// Attribute bits of a path; -1 when it cannot be examined.
int GetAttributes(std::string_view path);
// Sets read-only, hidden, system and archive as given (the folder bit is the file type and is
// never written). Fails with a reason when the bits need an extended attribute the file system
// refuses.
bool SetAttributes(std::string_view path, int bits, std::string* why = nullptr);

// Creation (birth time, else change time), last access and last write, in local time; all
// fields zero when the path cannot be examined.
FileTimes ReadFileTimes(std::string_view path);
// Which of a file's times a reading needs: the others are not asked for and stay zero.
enum TimeKinds : unsigned { kTimeCreated = 1, kTimeAccessed = 2, kTimeModified = 4, kAllTimes = 7 };
// Sets the access and write times; a null record leaves that time as it is.
bool SetAccessAndWriteTimes(std::string_view path, const CalendarTime* accessed,
                            const CalendarTime* modified, std::string* why = nullptr);
// Local calendar fields of a moment given in seconds (and nanoseconds) since the epoch.
CalendarTime LocalCalendarTime(std::int64_t seconds, std::int64_t nanoseconds = 0);
// LocalCalendarTime for many moments in a row, for one run over the rows: the calendar of the
// last second asked is kept, as the files of a folder were mostly written in a few seconds.
// A change of time zone while it lives is not seen.
class LocalTimes {
 public:
  CalendarTime Of(std::int64_t seconds, std::int64_t nanoseconds);

 private:
  bool known_ = false;
  std::int64_t second_ = 0;
  CalendarTime calendar_;
};
// Local calendar fields -> false when the fields do not name a real moment.
bool IsValidCalendarTime(const CalendarTime& t);

// --- Operations -------------------------------------------------------------------------------
// All return false with a reason on failure; none ever replaces an existing target. A rename
// onto the very same path succeeds without touching anything.
bool RenamePath(std::string_view from, std::string_view to, std::string* why = nullptr);
bool MovePath(std::string_view from, std::string_view to, std::string* why = nullptr);
// RenamePath inside one folder, made only when the file under `from` is `expected`: the check
// and the rename go through one open handle of the folder, the name itself is never followed.
bool RenameIdentified(std::string_view from, std::string_view to, const FileIdentity& expected,
                      std::string* why = nullptr);
bool CopyPath(std::string_view from, std::string_view to, std::string* why = nullptr);
// Removes a file, a link, or an empty folder.
bool DeletePath(std::string_view path, std::string* why = nullptr);
bool CreateFolder(std::string_view path, std::string* why = nullptr);
bool CreateSymbolicLink(std::string_view target, std::string_view linkPath,
                        std::string* why = nullptr);
std::string ReadLinkTarget(std::string_view linkPath);
// The file a link names at the end of its chain, as an absolute path; a path that is no link
// comes back as it is. A file is rewritten beside this path, so its left temporaries are there.
std::string PathThroughLinks(std::string_view path);

struct DirEntry {
  std::string name;  // internal text
  bool isDirectory = false;
};
// Entries of a folder in the order the file system gives them ("." and ".." left out).
// A name that is not valid UTF-8 keeps its bytes (raw_names.h).
bool ListDirectory(std::string_view folder, std::vector<DirEntry>& out);
// The folders directly in `folder` (and links to folders), as internal text, unsorted. A file
// costs no stat: a folder of 100,000 files and 3 folders is read as fast as the walk allows.
bool ListSubfolders(std::string_view folder, std::vector<std::string>& out);

// A regular file, links followed (not a folder, pipe or device).
bool IsRegularFile(std::string_view path);
// The whole content of a regular file (links followed); false for anything else.
bool ReadWholeFile(std::string_view path, std::string& out);
// Writes through a temporary file in the same folder renamed over the target, keeping the
// target's permissions: a failure leaves the old content intact.
bool WriteFileReplacing(std::string_view path, std::string_view data, std::string* why = nullptr);
// The names the temporary files of a rewrite and of a copy start with: the process number, "-"
// and six random characters follow, so what a killed run left is told from another's.
inline constexpr std::string_view kRewritePrefix = ".velnor-write-";
inline constexpr std::string_view kCopyPrefix = ".velnor-copy-";
// Removes what a killed process `pid` left in a folder under one of those prefixes (a half
// copied folder with all below it); returns how many entries went.
int RemoveLeftTemporaries(std::string_view folder, std::string_view prefix, long pid);

// A new folder only this user may enter, under $TMPDIR or /tmp, named `prefix` and six random
// characters; empty when none could be made.
std::string MakePrivateTemporaryFolder(std::string_view prefix);
// Removes a folder with all below it (links are removed, never followed).
bool RemoveFolderTree(std::string_view path);

std::string HomeFolder();
// Settings folder: $VELNOR_CONFIG_DIR, else $XDG_CONFIG_HOME/velnor, else ~/.config/velnor.
std::string ConfigFolder();

// Text of the last errno in internal encoding.
std::string ErrorText(int err);

}  // namespace velnor
