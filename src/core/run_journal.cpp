#include "core/run_journal.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/fs.h"
#include "platform/word_hash.h"

namespace velnor {

namespace {

constexpr std::string_view kHeader = "VELNOR-JOURNAL ";
// Changes appended between two flushes to disk; each line still reaches the page cache at
// once, so a killed process loses none of them.
constexpr std::size_t kSyncEvery = 2048;

// The checksum that closes every line: a torn or half-written line fails it.
std::uint32_t LineSum(std::string_view s) { return static_cast<std::uint32_t>(WordHash(s)); }

// Ends the line that began at `start` in `out` with its checksum.
void CloseLine(std::string& out, std::size_t start) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::uint32_t sum = LineSum(std::string_view(out).substr(start));
  char text[10];
  text[0] = '\t';
  for (int i = 0; i < 8; ++i) text[1 + i] = kHex[(sum >> (28 - 4 * i)) & 15];
  text[9] = '\n';
  out.append(text, sizeof text);
}

std::string Line(std::string_view body) {
  std::string out(body);
  CloseLine(out, 0);
  return out;
}

// The lines that never change, checksum included.
struct FixedLines {
  std::string done = Line("D"), failed = Line("F"), begun = Line("B"), end = Line("E"),
              undone = Line("U"), verified = Line("R");
};
const FixedLines& Fixed() {
  static const FixedLines lines;
  return lines;
}

// Appends `s` with TAB, CR, LF and "\" escaped, in runs between the bytes that need it.
void AppendEscaped(std::string& out, std::string_view s) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    // One compare passes almost every byte: the four lie at or below the backslash.
    if (static_cast<unsigned char>(c) > '\\') continue;
    if (c != '\\' && c != '\t' && c != '\n' && c != '\r') continue;
    out.append(s.data() + run, i - run);
    out += '\\';
    out += c == '\t' ? 't' : c == '\n' ? 'n' : c == '\r' ? 'r' : c;
    run = i + 1;
  }
  out.append(s.data() + run, s.size() - run);
}

std::string Unescaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\' || i + 1 == s.size()) {
      out += s[i];
      continue;
    }
    char c = s[++i];
    out += c == 't' ? '\t' : c == 'n' ? '\n' : c == 'r' ? '\r' : c;
  }
  return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

template <class T>
bool ParseNumber(std::string_view text, T& value, int base = 10) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

void AppendHex(std::string& out, std::uint64_t value) {
  char text[20];
  out.append(text, std::to_chars(text, text + sizeof text, value, 16).ptr);
}

void AppendIdentity(std::string& out, const FileIdentity& id) {
  if (!id.known()) {
    out += '-';
    return;
  }
  AppendHex(out, id.device);
  out += ':';
  AppendHex(out, id.inode);
}

bool IdentityOfField(std::string_view field, FileIdentity& id) {
  id = {};
  if (field == "-") return true;
  std::size_t colon = field.find(':');
  return colon != std::string_view::npos && ParseNumber(field.substr(0, colon), id.device, 16) &&
         ParseNumber(field.substr(colon + 1), id.inode, 16);
}

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string SameFolder(const std::string& path, const std::string& nameFrom) {
  return WithTrailingSeparator(FolderOfPath(path)) + FileNameOfPath(nameFrom);
}

std::string KeptFolder(const std::string& configFolder) {
  return WithTrailingSeparator(configFolder) + "run_journal.d" + kPathSeparator;
}

bool IsSwapName(const std::string& path) {
  return FileNameOfPath(path).rfind(kSwapNamePrefix, 0) == 0;
}

const char* KindName(JournalKind kind) {
  return kind == JournalKind::Run ? "run" : kind == JournalKind::Undo ? "undo" : "replay";
}

// Opens the journal file for reading or appending: never through a link, and only a regular
// file of the user's own, so a journal planted under the name of another's cannot steer undo.
int OpenJournalFile(const std::string& path, int flags) {
  int fd = ::open(ToDiskPath(path).c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

bool ReadJournalText(const std::string& configFolder, std::string& text) {
  text.clear();
  std::string path = RunJournal::PathIn(configFolder);
  if (path.empty()) return false;
  int fd = OpenJournalFile(path, O_RDONLY);
  if (fd < 0) return false;
  char buffer[1 << 16];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return ok;
}

// Locks held by this process, by settings folder: a run recovers under the lock it holds.
struct HeldLock {
  int fd = -1;
  int count = 0;
};
std::mutex& LockMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, HeldLock>& HeldLocks() {
  static std::map<std::string, HeldLock> locks;
  return locks;
}

}  // namespace

// --- The lock -----------------------------------------------------------------------------

JournalLock::~JournalLock() { Release(); }

bool JournalLock::Acquire(const std::string& configFolder) {
  Release();
  if (configFolder.empty()) return true;
  std::lock_guard guard(LockMutex());
  HeldLock& held = HeldLocks()[configFolder];
  if (held.count == 0) {
    std::string path = WithTrailingSeparator(configFolder) + "run_journal.lock";
    int fd = ::open(ToDiskPath(path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno == ENOENT && CreateFolder(configFolder))
      fd = ::open(ToDiskPath(path).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    // Without a lock file there is no journal to be had either, and the run finds that out.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      ::close(fd);
      HeldLocks().erase(configFolder);
      return false;
    }
    held.fd = fd;
  }
  ++held.count;
  folder_ = configFolder;
  held_ = true;
  return true;
}

void JournalLock::Release() {
  if (!held_) return;
  held_ = false;
  std::lock_guard guard(LockMutex());
  auto it = HeldLocks().find(folder_);
  if (it == HeldLocks().end() || --it->second.count > 0) return;
  if (it->second.fd >= 0) ::close(it->second.fd);  // closing lets go of the lock
  HeldLocks().erase(it);
}

// --- Stamps -------------------------------------------------------------------------------

std::string StampField(const FileStamp& stamp) {
  std::string out;
  AppendIdentity(out, stamp.id);
  out += ':' + std::to_string(stamp.size) + ':' + std::to_string(stamp.modifiedNs);
  return out;
}

bool StampOfField(std::string_view field, FileStamp& stamp) {
  std::size_t second = field.find(':');
  std::size_t third = second == std::string_view::npos ? second : field.find(':', second + 1);
  std::size_t fourth = third == std::string_view::npos ? third : field.find(':', third + 1);
  return fourth != std::string_view::npos && IdentityOfField(field.substr(0, third), stamp.id) &&
         stamp.id.known() && ParseNumber(field.substr(third + 1, fourth - third - 1), stamp.size) &&
         ParseNumber(field.substr(fourth + 1), stamp.modifiedNs);
}

// --- Writing ------------------------------------------------------------------------------

RunJournal::~RunJournal() {
  if (fd_ < 0) return;
  Write(pending_);
  Close(false);
}

// Steps go into a shared mapping of the file: a store there is in the page cache at once, so a
// killed process loses none of them, and it costs no system call per rename. The file grows in
// chunks whose space is reserved before the mapping is used (a store into a page the disk has
// no room for would kill the process), and is cut to its written length when closed.
constexpr std::size_t kMapChunk = 4u << 20;

bool RunJournal::Map(std::size_t need) {
  if (map_) ::munmap(map_, mapLength_);
  map_ = nullptr;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  mapBase_ = size_ / page * page;
  mapLength_ = (size_ - mapBase_ + std::max(need, kMapChunk) + page - 1) / page * page;
  if (::posix_fallocate(fd_, static_cast<off_t>(mapBase_), static_cast<off_t>(mapLength_)) != 0) {
    ::ftruncate(fd_, static_cast<off_t>(size_));
    return false;
  }
  void* m = ::mmap(nullptr, mapLength_, PROT_READ | PROT_WRITE, MAP_SHARED, fd_,
                   static_cast<off_t>(mapBase_));
  if (m == MAP_FAILED) {
    ::ftruncate(fd_, static_cast<off_t>(size_));
    return false;
  }
  map_ = static_cast<char*>(m);
  return true;
}

void RunJournal::Close(bool sync) {
  if (map_) {
    ::munmap(map_, mapLength_);
    map_ = nullptr;
    ::ftruncate(fd_, static_cast<off_t>(size_));
  }
  if (sync && ::fsync(fd_) != 0) Fail(errno);
  ::close(fd_);
  fd_ = -1;
  mapped_ = false;
}

void RunJournal::Fail(int err) {
  if (!failed_) error_ = ErrorText(err);
  failed_ = true;
}

std::string RunJournal::PathIn(const std::string& configFolder) {
  if (configFolder.empty()) return {};
  return WithTrailingSeparator(configFolder) + "run_journal.log";
}

bool RunJournal::Write(const std::string& text) {
  if (fd_ < 0 || failed_) return false;
  if (text.empty()) return true;
  if (mapped_) {
    if (size_ + text.size() <= mapBase_ + mapLength_ || Map(text.size())) {
      std::memcpy(map_ + (size_ - mapBase_), text.data(), text.size());
      size_ += text.size();
      return true;
    }
    mapped_ = false;  // no room reserved: plain writes from here, each one checked
    if (map_) {
      ::munmap(map_, mapLength_);
      map_ = nullptr;
    }
    ::ftruncate(fd_, static_cast<off_t>(size_));
    ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET);
  }
  if (!WriteAll(fd_, text.data(), text.size())) {
    Fail(errno);
    return false;
  }
  size_ += text.size();
  return true;
}

bool RunJournal::Begin(const std::string& configFolder, JournalKind kind,
                       const RenameList& plan) {
  failed_ = false;
  error_.clear();
  std::string path = PathIn(configFolder);
  if (path.empty()) {
    error_ = "没有设置文件夹";
    failed_ = true;
    return false;
  }
  // Written beside the journal it replaces and put in its place once on disk (Seal): a plan
  // that cannot be written leaves the last run's journal, and its undo, as they were.
  newPath_ = path + ".new";
  for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
    fd_ = ::open(ToDiskPath(newPath_).c_str(),
                 O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    // A first run may find no settings folder yet.
    if (fd_ < 0 && (errno != ENOENT || !CreateFolder(configFolder))) break;
  }
  if (fd_ < 0) {
    Fail(errno);
    return false;
  }
  // A journal object may serve one run after another.
  size_ = mapBase_ = mapLength_ = unsynced_ = 0;
  mapped_ = false;
  pending_.clear();
  folder_ = configFolder;
  kept_ = 0;
  // The bytes the last run kept belong to the journal just replaced.
  std::vector<DirEntry> old;
  if (ListDirectory(KeptFolder(configFolder), old))
    for (const DirEntry& e : old) DeletePath(KeptFolder(configFolder) + e.name);
  std::string text = Line(std::string(kHeader) + "2 " + KindName(kind) + " " +
                          std::to_string(::getpid()));
  plan_ = &plan;
  // Entries come folder by folder: a folder is written once ("W") for the names that follow.
  std::string_view lastFolder;
  bool folderWritten = false;
  std::string lookup;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const FolderRename p = plan[i];
    // Most renames stay in their folder: the target is then written as its name ("n").
    const bool sameFolder = !p.folder.empty() && p.toFolder == p.folder && !p.to.empty();
    if (sameFolder && (!folderWritten || p.folder != lastFolder)) {
      const std::size_t start = text.size();
      text += "W\t";
      AppendEscaped(text, p.folder);
      CloseLine(text, start);
      lastFolder = p.folder;
      folderWritten = true;
    }
    const std::size_t start = text.size();
    text += sameFolder ? "n\t" : "P\t";
    if (!sameFolder) AppendEscaped(text, p.folder);
    AppendEscaped(text, p.from);
    text += '\t';
    if (!sameFolder) AppendEscaped(text, p.toFolder);
    AppendEscaped(text, p.to);
    text += '\t';
    FileIdentity id = p.identity;
    if (!id.known()) {
      // A row made by hand knows no identity: the disk tells it before anything changes.
      lookup.assign(p.folder);
      lookup.append(p.from);
      id = IdentityOf(lookup);
    }
    AppendIdentity(text, id);
    CloseLine(text, start);
    if (text.size() > (1 << 20)) {
      if (!Write(text)) break;
      text.clear();
    }
  }
  text += Fixed().begun;
  if (!Write(text)) {
    Close(false);
    ::unlink(ToDiskPath(newPath_).c_str());
    return false;
  }
  // The plan goes to disk while the caller prepares its first step, which waits for it (Seal).
  ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  sealPending_ = true;
  mapped_ = true;
  return true;
}

bool RunJournal::Seal() {
  if (sealPending_) {
    sealPending_ = false;
    if (fd_ >= 0 && ::fsync(fd_) != 0) Fail(errno);
    if (fd_ >= 0 && !failed_ &&
        ::rename(ToDiskPath(newPath_).c_str(), ToDiskPath(PathIn(folder_)).c_str()) != 0)
      Fail(errno);
    if (failed_) ::unlink(ToDiskPath(newPath_).c_str());
  }
  return fd_ >= 0 && !failed_;
}

bool RunJournal::Begin(const std::string& configFolder, JournalKind kind,
                       const std::vector<PathRename>& plan) {
  // Kept here: the caller's list need not outlive the journal.
  paths_ = plan;
  split_.emplace(paths_);
  return Begin(configFolder, kind, *split_);
}

bool RunJournal::Continue(const std::string& configFolder) {
  failed_ = false;
  error_.clear();
  std::string path = PathIn(configFolder), text;
  if (path.empty() || !ReadJournalText(configFolder, text)) return false;
  fd_ = OpenJournalFile(path, O_RDWR);
  if (fd_ < 0) return false;
  folder_ = configFolder;
  // A killed run leaves the unused end of its reservation as zeros, and maybe a torn line:
  // what follows the last whole line goes. A whole line is one its checksum proves (a torn one
  // may lie before it); an old journal has none, so its first zero ends it.
  std::size_t end = 0;
  const bool legacy = text.rfind(std::string(kHeader) + "1 ", 0) == 0;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t nl = text.find('\n', start);
    if (nl == std::string::npos) break;
    std::string_view line(text.data() + start, nl - start);
    if (legacy && line.find('\0') != std::string_view::npos) break;
    std::size_t tab = line.rfind('\t');
    std::uint32_t sum = 0;
    if (legacy || (tab != std::string_view::npos && line.size() - tab == 9 &&
                   ParseNumber(line.substr(tab + 1), sum, 16) && sum == LineSum(line.substr(0, tab))))
      end = nl + 1;
    start = nl + 1;
  }
  size_ = end;
  if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0 ||
      ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0) {
    Fail(errno);
    Close(false);
    return false;
  }
  return true;
}

bool RunJournal::StepStart(std::size_t entry, std::string_view folder, std::string_view from,
                           std::string_view to, bool temp) {
  return WriteStep(entry, folder, from, folder, to, temp);
}

bool RunJournal::StepStart(std::size_t entry, const std::string& from, const std::string& to,
                           bool temp) {
  const FolderRename r = SplitRename(from, to);
  return WriteStep(entry, r.folder, r.from, r.toFolder, r.to, temp);
}

bool RunJournal::WriteStep(std::size_t entry, std::string_view fromFolder, std::string_view from,
                           std::string_view toFolder, std::string_view to, bool temp) {
  if (!Seal()) return false;
  // The end of the step before goes out with this start, one write per rename: a kill between
  // them leaves one step open, and recovery asks the disk about that one.
  const std::size_t start = pending_.size();
  pending_ += temp ? "T\t" : "S\t";
  char number[24];
  pending_.append(number, std::to_chars(number, number + sizeof number, entry).ptr);
  // A step as planned is its number alone.
  const std::optional<FolderRename> planned =
      plan_ && entry < plan_->size() ? std::optional((*plan_)[entry]) : std::nullopt;
  if (temp || !planned || planned->folder != fromFolder || planned->from != from ||
      planned->toFolder != toFolder || planned->to != to) {
    pending_ += '\t';
    AppendEscaped(pending_, fromFolder);
    AppendEscaped(pending_, from);
    pending_ += '\t';
    AppendEscaped(pending_, toFolder);
    AppendEscaped(pending_, to);
  }
  CloseLine(pending_, start);
  bool ok = Write(pending_);
  pending_.clear();
  return ok;
}

bool RunJournal::ChangeStart(const std::string& kind, const std::vector<std::string>& fields) {
  if (!Seal()) return false;
  const std::size_t start = pending_.size();
  pending_ += "C\t";
  pending_ += kind;
  for (const std::string& f : fields) {
    pending_ += '\t';
    AppendEscaped(pending_, f);
  }
  CloseLine(pending_, start);
  bool ok = Write(pending_);
  pending_.clear();
  return ok;
}

std::string RunJournal::KeepBytes(std::string_view bytes) {
  if (fd_ < 0 || failed_) return {};
  std::string folder = KeptFolder(folder_);
  if (!IsDirectory(folder) && !CreateFolder(folder)) return {};
  std::string name = std::to_string(++kept_);
  int fd = ::open(ToDiskPath(folder + name).c_str(),
                  O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  bool ok = WriteAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ::close(fd);
  return ok ? name : std::string();
}

bool ReadKeptBytes(const std::string& configFolder, const std::string& name, std::string& out) {
  // Only a name KeepBytes gives (digits) is read: the journal cannot point elsewhere.
  if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) return false;
  return ReadWholeFile(KeptFolder(configFolder) + name, out);
}

void RunJournal::StepEnd(bool ok, const std::string& stamp) {
  if (stamp.empty() || !ok) {
    pending_ += ok ? Fixed().done : Fixed().failed;
  } else {
    const std::size_t start = pending_.size();
    pending_ += "D\t";
    pending_ += stamp;
    CloseLine(pending_, start);
  }
  if (++unsynced_ >= kSyncEvery && fd_ >= 0) {
    // Starts writing the batch to disk without waiting for it: the run goes on at full speed,
    // and a power cut loses at most the batches still on their way (End waits for all).
    Write(pending_);
    pending_.clear();
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    unsynced_ = 0;
  }
}

void RunJournal::Verified() { pending_ += Fixed().verified; }

bool RunJournal::End() {
  // A plan with no step: it replaces the last journal now.
  bool ok = Seal() && Write(pending_ + Fixed().end);
  pending_.clear();
  if (fd_ >= 0) Close(ok);
  return ok && !failed_;
}

// --- Reading ------------------------------------------------------------------------------

JournalState ParseJournal(std::string_view text) {
  JournalState state;
  std::size_t headerEnd = text.find('\n');
  if (!text.starts_with(kHeader) || headerEnd == std::string_view::npos) return state;
  {
    std::string_view header = text.substr(0, headerEnd);
    if (header.starts_with("VELNOR-JOURNAL 1 ")) {
      state.legacy = true;
      state.kind = header.substr(17) == "undo" ? JournalKind::Undo : JournalKind::Run;
    } else {
      std::size_t tab = header.rfind('\t');
      std::uint32_t sum = 0;
      if (tab == std::string_view::npos || !ParseNumber(header.substr(tab + 1), sum, 16) ||
          sum != LineSum(header.substr(0, tab)))
        return state;
      std::vector<std::string_view> words;
      for (std::string_view rest = header.substr(0, tab); !rest.empty();) {
        std::size_t space = rest.find(' ');
        words.push_back(rest.substr(0, space));
        rest = space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
      }
      if (words.size() != 4 || words[1] != "2") return state;
      if (words[2] == "run") state.kind = JournalKind::Run;
      else if (words[2] == "undo") state.kind = JournalKind::Undo;
      else if (words[2] == "replay") state.kind = JournalKind::Replay;
      else return state;
      if (!ParseNumber(words[3], state.pid)) return state;
    }
  }
  state.found = true;
  std::optional<JournalState::OpenStep> step;
  // Steps started but not proven finished, by entry: a later end of the same entry settles one.
  std::map<std::size_t, JournalState::OpenStep> unproven;
  bool began = false, sawBad = false;
  std::string planFolder;  // the folder of the "n" lines that follow a "W"
  auto settle = [&](bool done) {
    if (step) {
      unproven.erase(step->entry);
      state.status[step->entry] = done ? 1 : -1;
      if (done) {
        state.location[step->entry] = step->to;
        state.steps.push_back({step->entry, step->from, step->to});
      }
    }
    step.reset();
  };
  for (std::size_t start = headerEnd + 1; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) break;  // a line cut off by the kill: never acted on
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!state.legacy) {
      std::size_t tab = line.rfind('\t');
      std::uint32_t sum = 0;
      if (tab == std::string_view::npos || line.size() - tab != 9 ||
          !ParseNumber(line.substr(tab + 1), sum, 16) || sum != LineSum(line.substr(0, tab))) {
        sawBad = true;
        continue;
      }
      line = line.substr(0, tab);
      if (sawBad) state.damaged = true;
    }
    std::vector<std::string_view> f = Fields(line);
    const bool planLine = f[0] == "P" || f[0] == "N" || f[0] == "n";
    if (planLine && !began && f.size() == (state.legacy ? 3u : 4u)) {
      PathRename r{Unescaped(f[1]), Unescaped(f[2]), {}};
      if (!state.legacy && !IdentityOfField(f[3], r.identity)) continue;
      if (f[0] == "n") r.from = planFolder + r.from;
      if (f[0] != "P") r.to = r.from.substr(0, r.from.rfind(kPathSeparator) + 1) + r.to;
      state.location.push_back(r.from);
      state.plan.push_back(std::move(r));
      state.status.push_back(0);
    } else if (f[0] == "W" && f.size() == 2 && !began) {
      planFolder = Unescaped(f[1]);
    } else if (f[0] == "B" && f.size() == 1) {
      began = true;
    } else if (!began) {
      continue;
    } else if ((f[0] == "S" || f[0] == "T") && (f.size() == 4 || f.size() == 2)) {
      std::size_t entry = 0;
      if (!ParseNumber(f[1], entry) || entry >= state.plan.size()) continue;
      // A step started while another was open: that one's end line is missing.
      if (step) unproven[step->entry] = *step;
      step = f.size() == 2 ? JournalState::OpenStep{entry, state.plan[entry].from,
                                                    state.plan[entry].to, f[0] == "T"}
                           : JournalState::OpenStep{entry, Unescaped(f[2]), Unescaped(f[3]),
                                                    f[0] == "T"};
      state.status[entry] = 2;
      state.openChange = -1;
    } else if (f[0] == "C" && f.size() >= 2) {
      if (step) unproven[step->entry] = *step;
      step.reset();
      JournalChange change{std::string(f[1]), {}, false, std::nullopt};
      for (std::size_t i = 2; i < f.size(); ++i) change.fields.push_back(Unescaped(f[i]));
      state.changes.push_back(std::move(change));
      state.openChange = static_cast<int>(state.changes.size()) - 1;
    } else if ((f[0] == "D" && f.size() <= 2) || (f[0] == "F" && f.size() == 1)) {
      if (state.openChange >= 0) {
        JournalChange& c = state.changes[state.openChange];
        c.done = f[0] == "D";
        FileStamp stamp;
        if (f.size() == 2 && StampOfField(f[1], stamp)) c.left = stamp;
      }
      settle(f[0] == "D");
      state.openChange = -1;
    } else if (f[0] == "R" && f.size() == 1) {
      // Recovery asked the disk about every entry: the lines before no longer matter.
      state.damaged = sawBad = false;
    } else if (f[0] == "E" && f.size() == 1) {
      state.complete = true;
    } else if (f[0] == "U" && f.size() == 1) {
      state.undone = true;
    }
  }
  if (!began) {
    // Killed while the plan was written: nothing was changed yet.
    state.plan.clear();
    state.location.clear();
    state.status.clear();
    state.complete = true;
    state.undone = true;
  }
  if (step) unproven[step->entry] = *step;
  for (auto& [entry, open] : unproven) state.open.push_back(std::move(open));
  // A journal with a line lost before its end may miss a step: it is not taken as complete
  // until recovery has asked the disk where every entry is.
  if (state.damaged) state.complete = false;
  // A change cut off is made or not; recovery says what it left.
  if (state.openChange >= 0) state.changes[state.openChange].done = true;
  return state;
}

const std::string& ChangedPathOf(std::string_view kind, const std::vector<std::string>& fields) {
  static const std::string none;
  if (fields.empty()) return none;
  return fields.size() > 1 && kind == "move" ? fields[1] : fields[0];
}

JournalState ReadJournal(const std::string& configFolder) {
  std::string text;
  if (!ReadJournalText(configFolder, text)) return {};
  return ParseJournal(text);
}

namespace {

// How the journal ends ("" when there is none): a line "E" is only ever the end mark, and only
// "U" may follow it, so the tail tells the state.
std::string JournalTail(const std::string& configFolder) {
  std::string path = RunJournal::PathIn(configFolder);
  if (path.empty()) return {};
  int fd = OpenJournalFile(path, O_RDONLY);
  if (fd < 0) return {};
  char tail[12] = {};
  off_t size = ::lseek(fd, 0, SEEK_END);
  const std::size_t want = static_cast<std::size_t>(std::min<off_t>(size, sizeof tail));
  ssize_t n = size > 0 ? ::pread(fd, tail, want, size - static_cast<off_t>(want)) : 0;
  ::close(fd);
  if (size <= 0) return {};
  return n == static_cast<ssize_t>(want) ? std::string(tail, want) : std::string("?");
}

bool TailIs(const std::string& tail, const std::string& line, std::string_view legacy) {
  return tail.ends_with("\n" + line) || tail.ends_with(legacy);
}

}  // namespace

bool JournalUnfinished(const std::string& configFolder) {
  std::string tail = JournalTail(configFolder);
  return !tail.empty() && !TailIs(tail, Fixed().end, "\nE\n") &&
         !TailIs(tail, Fixed().undone, "\nU\n");
}

bool JournalUndoable(const std::string& configFolder) {
  std::string tail = JournalTail(configFolder);
  return TailIs(tail, Fixed().end, "\nE\n");
}

namespace {

// Where an entry's file stands among the candidates, by its identity ("" when none holds it).
// An entry of unknown identity (an old journal) goes by what exists.
std::string WhereIs(const PathRename& entry, const std::vector<std::string>& candidates) {
  for (const std::string& c : candidates)
    if (entry.identity.known() ? IdentityOf(c) == entry.identity : PathExists(c)) return c;
  return {};
}

class Recovery {
 public:
  Recovery(const std::string& configFolder, JournalState& state)
      : config_(configFolder), state_(state) {}

  int Run(std::string* report, std::string* title) {
    if (!journal_.Continue(config_)) return Refuse(report, title);
    SettleOpenSteps();
    // Steps whose lines a power cut lost may still have reached the disk: every entry is looked
    // for where the journal says it is, and followed where it is not.
    VerifyEveryEntry();
    if (state_.damaged) journal_.Verified();
    if (!SettleOpenChange()) return Refuse(report, title);
    std::unordered_map<std::string, std::size_t> entryAt;
    for (std::size_t i = 0; i < state_.location.size(); ++i) entryAt[state_.location[i]] = i;
    int stranded = ParkSwapNames(entryAt);
    int unrestored = 0;
    if (!journal_.failed() && state_.kind != JournalKind::Run) unrestored = FinishUndo();
    if (journal_.failed() || !journal_.End()) return Refuse(report, title);
    int changed = 0;
    for (std::size_t i = 0; i < state_.plan.size(); ++i)
      if (state_.location[i] != state_.plan[i].from) ++changed;
    for (const JournalChange& c : state_.changes) changed += c.done ? 1 : 0;
    if (state_.kind != JournalKind::Run) {
      if (title) *title = "上次撤销未完成";
      if (report) {
        *report = "上次撤销没有正常结束，已继续完成撤销。";
        if (unrestored > 0)
          *report += "\r\n有 " + std::to_string(unrestored) + " 个文件无法恢复（已被移走、替换或占用）。";
      }
    } else {
      if (title) *title = "上次更名未完成";
      if (report)
        *report = "上次更名没有正常结束，已完成中断的步骤。\r\n其中 " + std::to_string(changed) +
                  (state_.changes.empty() ? " 个文件已更名，可以撤销。" : " 个文件已更改，可以撤销。");
    }
    if (report && stranded > 0)
      *report += "\r\n有 " + std::to_string(stranded) + " 个文件仍在临时名称下（" +
                 std::string(kSwapNamePrefix) + "…）";
    if (report && leftBoth_ > 0)
      *report += "\r\n有 " + std::to_string(leftBoth_) +
                 " 个跨磁盘移动的文件在原位置和目标位置都有，请检查后删除多余的一份。";
    return changed;
  }

 private:
  int Refuse(std::string* report, std::string* title) {
    if (title) *title = "上次更名未完成";
    if (report)
      *report = "上次更名没有正常结束，但更名记录无法写入（" +
                (journal_.error().empty() ? std::string("无法打开") : journal_.error()) +
                "），未能完成恢复。请释放设置文件夹所在磁盘的空间后再试。";
    return -2;
  }

  // A step the journal cannot prove is settled by where its file stands: under its target it
  // was made, under its source it was not. Each is written out in full, so the journal proves
  // it from here on.
  void SettleOpenSteps() {
    for (const JournalState::OpenStep& s : state_.open) {
      const PathRename& entry = state_.plan[s.entry];
      const std::string at = WhereIs(entry, {s.to, s.from});
      const bool done = !at.empty() && at == s.to && (entry.identity.known() || !PathExists(s.from));
      if (!journal_.StepStart(s.entry, s.from, s.to, s.temp)) return;
      journal_.StepEnd(done);
      // A step not made is one not yet tried: an undo cut off carries on with it.
      state_.status[s.entry] = done ? 1 : 0;
      if (done) state_.location[s.entry] = s.to;
    }
  }

  // After a torn line, or lines lost at the end, no location the journal gives is trusted: each
  // entry not found where the journal says is looked for where the run could have left it.
  void VerifyEveryEntry() {
    for (std::size_t i = 0; i < state_.plan.size(); ++i) {
      const PathRename& p = state_.plan[i];
      if (!p.identity.known() || IdentityOf(state_.location[i]) == p.identity) continue;
      std::string at = WhereIs(p, {SameFolder(state_.location[i], p.to),
                                   SameFolder(state_.location[i], p.from), p.to, p.from});
      if (at.empty() || at == state_.location[i]) continue;
      if (!journal_.StepStart(i, state_.location[i], at, false)) return;
      journal_.StepEnd(true);
      state_.location[i] = at;
    }
  }

  // A change cut off: a file rewritten through a temporary file is either old or new, and a
  // temporary file or half a copy the kill left goes. A move across disks cut off after its
  // copy was whole leaves both; both stay, and the user is told.
  bool SettleOpenChange() {
    if (state_.openChange < 0) return true;
    const JournalChange& c = state_.changes[state_.openChange];
    if (!c.fields.empty() && state_.pid > 0) {
      // A rewrite through a link writes beside the file at the end of the link's chain.
      RemoveLeftTemporaries(FolderOfPath(PathThroughLinks(c.fields[0])), kRewritePrefix,
                            state_.pid);
      if (c.kind == "move" && c.fields.size() == 2) {
        RemoveLeftTemporaries(FolderOfPath(c.fields[1]), kCopyPrefix, state_.pid);
        if (PathExists(c.fields[0]) && PathExists(c.fields[1])) ++leftBoth_;
      }
    }
    // What the kill left stands for what the change left, so undo can still put it back.
    const FileStamp left = StampOf(ChangedPathOf(c.kind, c.fields));
    journal_.StepEnd(true, left.id.known() ? StampField(left) : std::string());
    return !journal_.failed();
  }

  bool Move(std::size_t i, const std::string& to, bool temp) {
    if (!journal_.StepStart(i, state_.location[i], to, temp)) return false;
    const PathRename& p = state_.plan[i];
    bool ok = p.identity.known() ? RenameIdentified(state_.location[i], to, p.identity)
                                 : RenamePath(state_.location[i], to);
    journal_.StepEnd(ok);
    if (ok) state_.location[i] = to;
    return ok;
  }

  // A cycle cut off midway: a file under a temporary name goes on to its target, the entries
  // still in the way of it moving on first as the run would have done; else back.
  int ParkSwapNames(std::unordered_map<std::string, std::size_t>& entryAt) {
    int stranded = 0;
    for (std::size_t i = 0; i < state_.location.size() && !journal_.failed(); ++i) {
      if (!IsSwapName(state_.location[i])) continue;
      std::string target = SameFolder(state_.location[i], state_.plan[i].to);
      std::vector<std::size_t> inTheWay;
      for (std::string p = target; PathExists(p);) {
        auto it = entryAt.find(p);
        if (it == entryAt.end() || it->second == i || inTheWay.size() > state_.plan.size()) break;
        inTheWay.push_back(it->second);
        p = SameFolder(p, state_.plan[it->second].to);
      }
      for (std::size_t m = inTheWay.size(); m-- > 0;) {
        std::size_t j = inTheWay[m];
        const std::string from = state_.location[j];
        if (Move(j, SameFolder(from, state_.plan[j].to), false)) {
          entryAt.erase(from);
          entryAt[state_.location[j]] = j;
        }
      }
      const std::string from = state_.location[i];
      if (Move(i, target, false) || Move(i, SameFolder(from, state_.plan[i].from), false)) {
        entryAt.erase(from);
        entryAt[state_.location[i]] = i;
      } else {
        ++stranded;
      }
    }
    return stranded;
  }

  // An undo cut off is carried on: a replay with the entries it never reached, in order; an
  // undo in a run's order with the entries not at their targets, in that order again.
  int FinishUndo() {
    int unrestored = 0;
    if (state_.kind == JournalKind::Replay) {
      std::vector<PathRename> rest;
      std::vector<std::size_t> entries;
      for (std::size_t i = 0; i < state_.plan.size(); ++i)
        if (state_.status[i] == 0) {
          rest.push_back(state_.plan[i]);
          entries.push_back(i);
        }
      for (std::size_t k = 0; k < rest.size() && !journal_.failed(); ++k) {
        state_.location[entries[k]] = rest[k].from;
        if (!Move(entries[k], rest[k].to, false)) ++unrestored;
      }
    } else {
      std::vector<PathRename> rest;
      std::vector<std::size_t> entries;
      for (std::size_t i = 0; i < state_.plan.size(); ++i) {
        std::string target = SameFolder(state_.location[i], state_.plan[i].to);
        if (state_.status[i] == -1 || state_.location[i] == target) continue;
        rest.push_back({state_.location[i], target, state_.plan[i].identity});
        entries.push_back(i);
      }
      RenameTarget target;
      target.folderOf = [&](std::size_t k) { return WithTrailingSeparator(FolderOfPath(rest[k].from)); };
      target.rename = [&](std::size_t k, const std::string& from, const std::string& to,
                          std::string*) {
        state_.location[entries[k]] = from;
        return Move(entries[k], to, IsSwapName(to));
      };
      target.keepGoing = [&] { return !journal_.failed(); };
      for (RenameResult r : ApplyOrderedRenames(rest, target, nullptr))
        if (r != RenameResult::Done) ++unrestored;
    }
    return unrestored;
  }

  const std::string& config_;
  JournalState& state_;
  RunJournal journal_;
  int leftBoth_ = 0;
};

}  // namespace

int RecoverJournal(const std::string& configFolder, std::string* report, std::string* title) {
  const bool ended = !JournalUnfinished(configFolder);
  if (ended && !JournalTail(configFolder).ends_with(Fixed().end)) return -1;
  JournalState state = ReadJournal(configFolder);
  if (!state.found) return -1;  // not a journal this program may act on
  // An ended journal is recovered only when a line before its end was lost.
  if (ended && !state.damaged) return -1;
  if (state.complete) {
    // Cut off before its first change: nothing to finish.
    RunJournal journal;
    if (journal.Continue(configFolder)) journal.End();
    return -1;
  }
  return Recovery(configFolder, state).Run(report, title);
}

void DiscardJournal(const std::string& configFolder) {
  // Only a complete run not yet undone has anything to discard; every preview passes here.
  std::string tail = JournalTail(configFolder);
  const bool legacy = tail.ends_with("\nE\n");
  if (!legacy && !tail.ends_with("\n" + Fixed().end)) return;
  int fd = OpenJournalFile(RunJournal::PathIn(configFolder), O_WRONLY | O_APPEND);
  if (fd < 0) return;
  const std::string& line = legacy ? std::string("U\n") : Fixed().undone;
  if (WriteAll(fd, line.data(), line.size())) ::fsync(fd);
  ::close(fd);
}

namespace {

bool Undoable(const JournalState& state) {
  return state.found && !state.legacy && state.complete && !state.undone &&
         state.kind == JournalKind::Run;
}

}  // namespace

std::vector<JournalChange> JournalUndoChanges(const std::string& configFolder) {
  JournalState state = ReadJournal(configFolder);
  std::vector<JournalChange> changes;
  if (!Undoable(state)) return changes;
  for (std::size_t i = state.changes.size(); i-- > 0;)
    if (state.changes[i].done) changes.push_back(std::move(state.changes[i]));
  return changes;
}

std::vector<PathRename> JournalUndoPlan(const std::string& configFolder) {
  JournalState state = ReadJournal(configFolder);
  std::vector<PathRename> plan;
  if (!Undoable(state)) return plan;
  plan.reserve(state.steps.size());
  for (std::size_t i = state.steps.size(); i-- > 0;) {
    JournalState::DoneStep& s = state.steps[i];
    // A row whose name stayed was stepped over: there is nothing to put back, and its file may
    // have gone elsewhere since.
    if (s.from == s.to) continue;
    plan.push_back({std::move(s.to), std::move(s.from), state.plan[s.entry].identity});
  }
  return plan;
}

std::vector<RenameResult> ReplayRenames(
    RunJournal* journal, const std::vector<PathRename>& plan, std::size_t first,
    const std::function<bool(const PathRename&, std::string*)>& rename) {
  std::vector<RenameResult> results(plan.size(), RenameResult::NotTried);
  for (std::size_t i = first; i < plan.size(); ++i) {
    if (journal && !journal->StepStart(i, plan[i].from, plan[i].to, false)) break;
    bool ok = rename ? rename(plan[i], nullptr)
                     : RenameIdentified(plan[i].from, plan[i].to, plan[i].identity);
    if (journal) journal->StepEnd(ok);
    results[i] = ok ? RenameResult::Done : RenameResult::Failed;
  }
  return results;
}

}  // namespace velnor
