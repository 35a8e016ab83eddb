#include "core/run_journal.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <optional>
#include <unordered_map>

#include "platform/fs.h"

namespace velnor {

namespace {

constexpr const char* kHeader = "VELNOR-JOURNAL 1 ";
// Changes appended between two flushes to disk; each line still reaches the page cache at
// once, so a killed process loses none of them.
constexpr std::size_t kSyncEvery = 2048;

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

}  // namespace

RunJournal::~RunJournal() {
  if (fd_ < 0) return;
  Write(pending_);
  Close(false);
}

// Steps go into a shared mapping of the file: a store there is in the page cache at once, so a
// killed process loses none of them, and it costs no system call per rename. The file grows in
// chunks and is cut to its written length when closed.
constexpr std::size_t kMapChunk = 4u << 20;

bool RunJournal::Map(std::size_t need) {
  if (map_) ::munmap(map_, mapLength_);
  map_ = nullptr;
  const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  mapBase_ = size_ / page * page;
  mapLength_ = (size_ - mapBase_ + std::max(need, kMapChunk) + page - 1) / page * page;
  if (::ftruncate(fd_, static_cast<off_t>(mapBase_ + mapLength_)) != 0) return false;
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
  if (sync) ::fsync(fd_);
  ::close(fd_);
  fd_ = -1;
  mapped_ = false;
}

std::string RunJournal::PathIn(const std::string& configFolder) {
  if (configFolder.empty()) return {};
  return WithTrailingSeparator(configFolder) + "run_journal.log";
}

void RunJournal::Write(const std::string& text) {
  if (fd_ < 0 || text.empty()) return;
  if (mapped_) {
    if (size_ + text.size() <= mapBase_ + mapLength_ || Map(text.size())) {
      std::memcpy(map_ + (size_ - mapBase_), text.data(), text.size());
      size_ += text.size();
      return;
    }
    mapped_ = false;  // no mapping to be had: plain writes from here
    ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET);
  }
  if (!WriteAll(fd_, text.data(), text.size())) {
    Close(false);
    return;
  }
  size_ += text.size();
}

bool RunJournal::Begin(const std::string& configFolder, JournalKind kind,
                       const RenameList& plan) {
  std::string path = PathIn(configFolder);
  if (path.empty()) return false;
  for (int attempt = 0; attempt < 2 && fd_ < 0; ++attempt) {
    fd_ = ::open(ToDiskPath(path).c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // A first run may find no settings folder yet.
    if (fd_ < 0 && (errno != ENOENT || !CreateFolder(configFolder))) return false;
  }
  if (fd_ < 0) return false;
  // A journal object may serve one run after another.
  size_ = mapBase_ = mapLength_ = unsynced_ = 0;
  pending_.clear();
  folder_ = configFolder;
  kept_ = 0;
  // The bytes the last run kept belong to the journal just replaced.
  std::vector<DirEntry> old;
  if (ListDirectory(KeptFolder(configFolder), old))
    for (const DirEntry& e : old) DeletePath(KeptFolder(configFolder) + e.name);
  std::string text = std::string(kHeader) + (kind == JournalKind::Run ? "run" : "undo") + "\n";
  plan_ = &plan;
  // Entries come folder by folder: a folder is written once ("W") for the names that follow.
  std::string_view lastFolder;
  bool folderWritten = false;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    const FolderRename p = plan[i];
    // Most renames stay in their folder: the target is then written as its name ("n").
    const bool sameFolder = !p.folder.empty() && p.toFolder == p.folder && !p.to.empty();
    if (sameFolder && (!folderWritten || p.folder != lastFolder)) {
      text += "W\t";
      AppendEscaped(text, p.folder);
      text += '\n';
      lastFolder = p.folder;
      folderWritten = true;
    }
    text += sameFolder ? "n\t" : "P\t";
    if (!sameFolder) AppendEscaped(text, p.folder);
    AppendEscaped(text, p.from);
    text += '\t';
    if (!sameFolder) AppendEscaped(text, p.toFolder);
    AppendEscaped(text, p.to);
    text += '\n';
    if (text.size() > (1 << 20)) {
      Write(text);
      text.clear();
    }
  }
  text += "B\n";
  Write(text);
  // The plan goes to disk while the caller prepares its first step, which waits for it (Seal).
  if (fd_ >= 0) ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  sealPending_ = fd_ >= 0;
  mapped_ = fd_ >= 0;
  return fd_ >= 0;
}

void RunJournal::Seal() {
  if (!sealPending_) return;
  sealPending_ = false;
  if (fd_ >= 0 && ::fsync(fd_) != 0) Close(false);
}

bool RunJournal::Begin(const std::string& configFolder, JournalKind kind,
                       const std::vector<PathRename>& plan) {
  // Kept here: the caller's list need not outlive the journal.
  paths_ = plan;
  split_.emplace(paths_);
  return Begin(configFolder, kind, *split_);
}

bool RunJournal::Continue(const std::string& configFolder) {
  std::string path = PathIn(configFolder);
  if (path.empty()) return false;
  fd_ = ::open(ToDiskPath(path).c_str(), O_RDWR | O_CLOEXEC);
  if (fd_ < 0) return false;
  // A killed run leaves the unused end of its mapping as zeros, and maybe half a line: both go.
  std::string text;
  ReadWholeFile(path, text);
  std::size_t end = text.find('\0');
  if (end == std::string::npos) end = text.size();
  end = text.rfind('\n', end == 0 ? 0 : end - 1);
  size_ = end == std::string::npos ? 0 : end + 1;
  if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0 ||
      ::lseek(fd_, static_cast<off_t>(size_), SEEK_SET) < 0) {
    Close(false);
    return false;
  }
  return true;
}

void RunJournal::StepStart(std::size_t entry, std::string_view folder, std::string_view from,
                           std::string_view to, bool temp) {
  WriteStep(entry, folder, from, folder, to, temp);
}

void RunJournal::StepStart(std::size_t entry, const std::string& from, const std::string& to,
                           bool temp) {
  const FolderRename r = SplitRename(from, to);
  WriteStep(entry, r.folder, r.from, r.toFolder, r.to, temp);
}

void RunJournal::WriteStep(std::size_t entry, std::string_view fromFolder, std::string_view from,
                           std::string_view toFolder, std::string_view to, bool temp) {
  Seal();
  // The end of the step before goes out with this start, one write per rename: a kill between
  // them leaves one step open, and recovery asks the disk about that one.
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
  pending_ += '\n';
  Write(pending_);
  pending_.clear();
}

void RunJournal::ChangeStart(const std::string& kind, const std::vector<std::string>& fields) {
  Seal();
  pending_ += "C\t";
  pending_ += kind;
  for (const std::string& f : fields) {
    pending_ += '\t';
    AppendEscaped(pending_, f);
  }
  pending_ += '\n';
  Write(pending_);
  pending_.clear();
}

std::string RunJournal::KeepBytes(std::string_view bytes) {
  if (fd_ < 0) return {};
  std::string folder = KeptFolder(folder_);
  if (!IsDirectory(folder) && !CreateFolder(folder)) return {};
  std::string name = std::to_string(++kept_);
  int fd = ::open(ToDiskPath(folder + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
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

void RunJournal::StepEnd(bool ok) {
  pending_ += ok ? "D\n" : "F\n";
  if (++unsynced_ >= kSyncEvery && fd_ >= 0) {
    // Starts writing the batch to disk without waiting for it: the run goes on at full speed,
    // and a power cut loses at most the batches still on their way (End waits for all).
    Write(pending_);
    pending_.clear();
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    unsynced_ = 0;
  }
}

void RunJournal::End() {
  Write(pending_ + "E\n");
  pending_.clear();
  if (fd_ >= 0) Close(true);
}

JournalState ReadJournal(const std::string& configFolder) {
  JournalState state;
  std::string path = RunJournal::PathIn(configFolder), text;
  if (path.empty() || !ReadWholeFile(path, text)) return state;
  if (text.rfind(kHeader, 0) != 0) return state;
  state.found = true;
  std::optional<JournalState::OpenStep> step;
  std::size_t start = 0;
  bool began = false;
  std::string planFolder;  // the folder of the "n" lines that follow a "W"
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) break;  // a line cut off by the kill: never acted on
    std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (!began && line.rfind(kHeader, 0) == 0) {
      state.kind = line.substr(std::string_view(kHeader).size()) == "undo" ? JournalKind::Undo
                                                                         : JournalKind::Run;
      continue;
    }
    std::vector<std::string_view> f = Fields(line);
    if ((f[0] == "P" || f[0] == "N" || f[0] == "n") && f.size() == 3) {
      std::string from = Unescaped(f[1]), to = Unescaped(f[2]);
      if (f[0] == "n") from = planFolder + from;
      if (f[0] != "P") to = from.substr(0, from.rfind(kPathSeparator) + 1) + to;
      state.plan.push_back({from, std::move(to)});
      state.location.push_back(std::move(from));
    } else if (f[0] == "W" && f.size() == 2) {
      planFolder = Unescaped(f[1]);
    } else if (f[0] == "B") {
      began = true;
    } else if ((f[0] == "S" || f[0] == "T") && (f.size() == 4 || f.size() == 2)) {
      std::size_t entry = std::strtoul(std::string(f[1]).c_str(), nullptr, 10);
      if (entry >= state.plan.size()) continue;
      step = f.size() == 2 ? JournalState::OpenStep{entry, state.plan[entry].from,
                                                    state.plan[entry].to, f[0] == "T"}
                           : JournalState::OpenStep{entry, Unescaped(f[2]), Unescaped(f[3]),
                                                    f[0] == "T"};
    } else if (f[0] == "C" && f.size() >= 2) {
      JournalChange change{std::string(f[1]), {}, false};
      for (std::size_t i = 2; i < f.size(); ++i) change.fields.push_back(Unescaped(f[i]));
      state.changes.push_back(std::move(change));
      state.openChange = static_cast<int>(state.changes.size()) - 1;
    } else if (f[0] == "D" || f[0] == "F") {
      if (step && f[0] == "D") state.location[step->entry] = step->to;
      if (state.openChange >= 0) state.changes[state.openChange].done = f[0] == "D";
      step.reset();
      state.openChange = -1;
    } else if (f[0] == "E") {
      state.complete = true;
    } else if (f[0] == "U") {
      state.undone = true;
    }
  }
  if (!began) {
    // Killed while the plan was written: nothing was changed yet.
    state.plan.clear();
    state.location.clear();
    state.complete = true;
    state.undone = true;
  }
  if (step) state.open.push_back(*step);
  if (state.openChange >= 0) state.changes[state.openChange].done = true;
  return state;
}

namespace {

// The last three bytes of the journal ("" when there is none). Paths are escaped, so a line "E"
// is only ever the end mark, and only "U" may follow it: the tail tells the state.
std::string JournalTail(const std::string& configFolder) {
  std::string path = RunJournal::PathIn(configFolder);
  if (path.empty()) return {};
  int fd = ::open(ToDiskPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char tail[3] = {};
  off_t size = ::lseek(fd, 0, SEEK_END);
  ssize_t n = size >= 3 ? ::pread(fd, tail, 3, size - 3) : 0;
  ::close(fd);
  if (size <= 0) return {};
  return n == 3 ? std::string(tail, 3) : std::string("?");
}

// Temporary files of a rewrite (WriteFileReplacing) that a kill left in a folder.
void RemoveLeftRewrites(const std::string& folder) {
  std::vector<DirEntry> entries;
  if (!ListDirectory(folder, entries)) return;
  for (const DirEntry& e : entries)
    if (!e.isDirectory && e.name.size() == kRewritePrefix.size() + 6 &&
        e.name.starts_with(kRewritePrefix))
      DeletePath(folder + e.name);
}

}  // namespace

bool JournalUnfinished(const std::string& configFolder) {
  std::string tail = JournalTail(configFolder);
  return !tail.empty() && tail != "\nE\n" && tail != "\nU\n";
}

int RecoverJournal(const std::string& configFolder, std::string* report) {
  if (!JournalUnfinished(configFolder)) return -1;
  JournalState state = ReadJournal(configFolder);
  RunJournal journal;
  journal.Continue(configFolder);
  if (!state.found || state.complete) {
    journal.End();  // cut off before its first change: nothing to finish
    return -1;
  }
  // The step the kill cut off: it happened when its file left and reached its target.
  for (const JournalState::OpenStep& s : state.open) {
    bool done = !PathExists(s.from) && PathExists(s.to);
    if (done) state.location[s.entry] = s.to;
    journal.StepEnd(done);
  }
  if (state.openChange >= 0) {
    // A file rewritten through a temporary file is either old or new; a temporary file the kill
    // left beside it goes.
    const std::vector<std::string>& f = state.changes[state.openChange].fields;
    if (!f.empty()) RemoveLeftRewrites(WithTrailingSeparator(FolderOfPath(f[0])));
    journal.StepEnd(true);
  }
  std::unordered_map<std::string, std::size_t> entryAt;
  for (std::size_t i = 0; i < state.location.size(); ++i) entryAt[state.location[i]] = i;
  auto move = [&](std::size_t i, const std::string& to, bool temp) {
    journal.StepStart(i, state.location[i], to, temp);
    bool ok = RenamePath(state.location[i], to);
    journal.StepEnd(ok);
    if (ok) {
      entryAt.erase(state.location[i]);
      state.location[i] = to;
      entryAt[to] = i;
    }
    return ok;
  };
  int stranded = 0;
  for (std::size_t i = 0; i < state.location.size(); ++i) {
    if (!IsSwapName(state.location[i])) continue;
    // A cycle cut off midway: the entries still in the way of this one move on first, as the
    // run would have done.
    std::string target = SameFolder(state.location[i], state.plan[i].to);
    std::vector<std::size_t> inTheWay;
    for (std::string p = target; PathExists(p);) {
      auto it = entryAt.find(p);
      if (it == entryAt.end() || it->second == i || inTheWay.size() > state.plan.size()) break;
      inTheWay.push_back(it->second);
      p = SameFolder(p, state.plan[it->second].to);
    }
    for (std::size_t m = inTheWay.size(); m-- > 0;) {
      std::size_t j = inTheWay[m];
      move(j, SameFolder(state.location[j], state.plan[j].to), false);
    }
    if (!move(i, target, false) &&
        !move(i, SameFolder(state.location[i], state.plan[i].from), false))
      ++stranded;
  }
  int changed = 0;
  for (std::size_t i = 0; i < state.plan.size(); ++i)
    if (state.location[i] != state.plan[i].from) ++changed;
  for (const JournalChange& c : state.changes) changed += c.done ? 1 : 0;
  journal.End();
  if (report) {
    *report = "上次更名没有正常结束，已完成中断的步骤。\r\n其中 " + std::to_string(changed) +
              (state.changes.empty() ? " 个文件已更名，可以撤销。" : " 个文件已更改，可以撤销。");
    if (stranded > 0)
      *report += "\r\n有 " + std::to_string(stranded) + " 个文件仍在临时名称下（" +
                 std::string(kSwapNamePrefix) + "…）";
  }
  return changed;
}

void DiscardJournal(const std::string& configFolder) {
  // Only a complete run not yet undone has anything to discard; every preview passes here.
  if (JournalTail(configFolder) != "\nE\n") return;
  int fd = ::open(ToDiskPath(RunJournal::PathIn(configFolder)).c_str(),
                  O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return;
  if (WriteAll(fd, "U\n", 2)) ::fsync(fd);
  ::close(fd);
}

std::vector<JournalChange> JournalUndoChanges(const std::string& configFolder) {
  JournalState state = ReadJournal(configFolder);
  std::vector<JournalChange> changes;
  if (!state.found || !state.complete || state.undone || state.kind != JournalKind::Run)
    return changes;
  for (std::size_t i = state.changes.size(); i-- > 0;)
    if (state.changes[i].done) changes.push_back(std::move(state.changes[i]));
  return changes;
}

std::vector<PathRename> JournalUndoPlan(const std::string& configFolder) {
  JournalState state = ReadJournal(configFolder);
  std::vector<PathRename> plan;
  if (!state.found || !state.complete || state.undone || state.kind != JournalKind::Run)
    return plan;
  for (std::size_t i = state.plan.size(); i-- > 0;) {
    if (state.location[i] == state.plan[i].from) continue;
    plan.push_back({state.location[i], SameFolder(state.location[i], state.plan[i].from)});
  }
  return plan;
}

}  // namespace velnor
