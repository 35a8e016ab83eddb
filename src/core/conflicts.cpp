#include "core/conflicts.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <time.h>

#include <cerrno>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "platform/file_descriptor.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace velnor {

std::string InvalidNameReason(std::string_view folder, std::string_view newName) {
  if (newName.empty()) return "新名称为空";
  // GB18030 uses these bytes for nothing but the characters themselves, so a byte scan holds.
  for (char c : newName)
    if ((c >= 0x01 && c <= 0x1F) || c == 0x7F) return "新名称含有换行符等控制字符";
  if (newName.find(kPathSeparator) != std::string_view::npos) return "新名称不能含有“/”";
  if (newName == "." || newName == "..") return "新名称不能是“.”或“..”";
  // The system's limits count the bytes of the name as stored on disk (UTF-8), at most 1.5
  // times its internal length: most names are checked without a conversion.
  const bool longName = newName.size() * 3 / 2 > NAME_MAX;
  if (longName && ToDiskPath(newName).size() > NAME_MAX) return "新名称超过 255 字节";
  if ((folder.size() + newName.size()) * 3 / 2 >= PATH_MAX &&
      ToDiskPath(folder).size() + ToDiskPath(newName).size() >= PATH_MAX)
    return "新路径超过系统允许的长度";
  return {};
}

namespace {

// The record getdents64 fills in; glibc declares no type for it.
struct linux_dirent64 {
  std::uint64_t d_ino;
  std::int64_t d_off;
  unsigned short d_reclen;
  unsigned char d_type;
  char d_name[1];  // as long as the record
};

std::size_t TableSize(std::size_t count) {
  std::size_t size = 16;
  while (size < count * 2) size *= 2;
  return size;
}

// Hashes of the names a folder holds, in one flat table: a miss means the name is not there;
// a hit is confirmed on disk (two names sharing a hash are rare).
class NameHashes {
 public:
  explicit NameHashes(const std::vector<std::uint64_t>& hashes)
      : slots_(TableSize(hashes.size()), 0), mask_(slots_.size() - 1) {
    for (std::uint64_t h : hashes) {
      std::size_t i = h & mask_;
      while (slots_[i] != 0 && slots_[i] != h) i = (i + 1) & mask_;
      slots_[i] = h;
    }
  }
  void Prefetch(std::uint64_t h) const { __builtin_prefetch(&slots_[h & mask_]); }
  bool MayHold(std::uint64_t h) const {
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      if (slots_[i] == h) return true;
      if (slots_[i] == 0) return false;
    }
  }

 private:
  std::vector<std::uint64_t> slots_;
  std::size_t mask_;
};

// The hashes of the internal names of the entries of an open folder, read straight from the
// kernel's records: names only, nothing examined, no name kept. A name that is not UTF-8 can
// be no row's new name and is left out.
bool HashFolderNames(int dir, std::vector<std::uint64_t>& hashes) {
  constexpr std::size_t kBuffer = 256 * 1024;
  std::unique_ptr<char[]> buffer(new char[kBuffer]);
  std::string internal;
  for (;;) {
    long got = ::syscall(SYS_getdents64, dir, buffer.get(), kBuffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return false;
    if (got == 0) return true;
    for (long at = 0; at < got;) {
      const auto* entry = reinterpret_cast<const linux_dirent64*>(buffer.get() + at);
      at += entry->d_reclen;
      std::string_view name(entry->d_name);
      if (name == "." || name == "..") continue;
      if (IsAscii(name)) {
        hashes.push_back(NameHash(name));
      } else {
        internal = FromDiskPath(name);
        hashes.push_back(NameHash(internal));
      }
    }
  }
}

// The names in the folder checked last, kept while the folder's change time stays the same: a
// preview is usually run again and again on one large folder while its options are tried, and
// reading 100,000 names each time would cost more than the preview itself. A listing is kept
// only when that time lies clearly in the past, so a change in the same clock tick cannot hide.
struct ListedFolder {
  std::string folder;
  std::int64_t changed = -1;
  std::shared_ptr<const NameHashes> names;
};

std::mutex listedMutex;
ListedFolder listed;

std::int64_t Nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::int64_t ChangeTime(int dir) {
  struct stat st {};
  if (::fstat(dir, &st) != 0) return -1;
  return Nanoseconds(st.st_mtim);
}

// A folder is listed rather than asked name by name from this many questions on.
constexpr std::size_t kListFrom = 64;

// The names of a folder, from the kept listing while the folder is unchanged, else listed now
// (and kept); null when the folder cannot be read.
std::shared_ptr<const NameHashes> ListedNames(const std::string& folder, std::size_t expected) {
  FileDescriptor dir = FileDescriptor::Open(ToDiskPath(folder), O_RDONLY | O_DIRECTORY);
  if (!dir.valid()) return nullptr;
  std::int64_t changed = ChangeTime(dir.get());
  if (changed < 0) return nullptr;
  {
    std::lock_guard lock(listedMutex);
    if (listed.folder == folder && listed.changed == changed) return listed.names;
  }
  std::vector<std::uint64_t> hashes;
  hashes.reserve(expected + 64);
  if (!HashFolderNames(dir.get(), hashes)) return nullptr;
  auto names = std::make_shared<const NameHashes>(hashes);
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (ChangeTime(dir.get()) != changed || Nanoseconds(now) - changed < 100000000) return names;
  std::lock_guard lock(listedMutex);
  listed = {folder, changed, names};
  return names;
}

// Asks a folder whether it holds a name: one listing for a folder with many targets (a question
// per name costs a system call each), a question per name for the few others.
class FolderNames {
 public:
  FolderNames(std::string_view folder, std::size_t questions, const FolderListingAhead* ahead)
      : folder_(folder) {
    if (questions < kListFrom) return;
    if (ahead) ahead->Await(folder_);
    names_ = ListedNames(folder_, questions);
  }
  void Prefetch(std::uint64_t hash) const {
    if (names_) names_->Prefetch(hash);
  }
  // False when the folder surely lacks the name; else Holds tells.
  bool MayHold(std::uint64_t hash) const { return !names_ || names_->MayHold(hash); }
  bool Holds(std::string_view name) const { return PathExists(folder_ + std::string(name)); }

 private:
  const std::string folder_;
  std::shared_ptr<const NameHashes> names_;
};

// The names of a plan of hashes as the check reads them: the hashes of all, the texts (from the
// rows) only where two hashes meet or a message names them.
class PlanNames {
 public:
  enum Key : unsigned char { kOld, kNew };
  PlanNames(const RenamePlan& plan, const RowNames& rowNames) : plan_(plan), rowNames_(rowNames) {}

  std::uint64_t Hash(std::size_t i, Key key) const {
    return key == kOld ? plan_.OldHashOf(i) : plan_.NewHashOf(i);
  }
  // The text lasts until the next call for another entry in the same `slot` (0 or 1).
  std::string_view Text(std::size_t i, Key key, int slot = 0) const {
    Fetched& f = fetched_[slot];
    if (!f.valid || f.entry != i) {
      f.valid = rowNames_ && rowNames_(plan_.IdOf(i), f.oldName, f.newName);
      if (!f.valid) f.oldName.clear(), f.newName.clear();
      f.entry = i;
    }
    return key == kOld ? f.oldName : f.newName;
  }
  bool Same(std::size_t a, Key ka, std::size_t b, Key kb) const {
    return Hash(a, ka) == Hash(b, kb) && Text(a, ka, 0) == Text(b, kb, 1);
  }

 private:
  struct Fetched {
    bool valid = false;
    std::size_t entry = 0;
    std::string oldName, newName;
  };
  const RenamePlan& plan_;
  const RowNames& rowNames_;
  mutable Fetched fetched_[2];
};

// Entries of the plan keyed by one of their names (old or new), in a flat table of 8-byte slots:
// the upper half holds 32 bits of the name's hash, the lower half the entry + 1. Small slots
// keep 100,000 rows in a few megabytes, which is what makes the check quick.
class EntryTable {
 public:
  // `slots` is storage kept from check to check: a fresh table of some megabytes would cost
  // its page faults on every preview.
  EntryTable(const PlanNames& names, std::size_t count, PlanNames::Key key,
             std::vector<std::uint64_t>& slots)
      : names_(names), key_(key), slots_(slots), mask_(TableSize(count) - 1) {
    slots_.assign(mask_ + 1, 0);
  }

  void Prefetch(std::uint64_t h) const { __builtin_prefetch(&slots_[h & mask_]); }
  // The entry whose key is the name `askKey` of entry `ask`, or -1; with `add` a missing name
  // is added for `ask`.
  std::int64_t FindOrAdd(std::size_t ask, PlanNames::Key askKey, bool add) {
    const std::uint64_t h = names_.Hash(ask, askKey);
    const std::uint64_t tag = (h >> 32) << 32;
    for (std::size_t i = h & mask_;; i = (i + 1) & mask_) {
      std::uint64_t s = slots_[i];
      if (s == 0) {
        if (add) slots_[i] = tag | static_cast<std::uint64_t>(ask + 1);
        return -1;
      }
      if ((s & ~0xFFFFFFFFull) == tag) {
        std::size_t found = static_cast<std::size_t>(s & 0xFFFFFFFFull) - 1;
        if (names_.Same(found, key_, ask, askKey)) return static_cast<std::int64_t>(found);
      }
    }
  }

 private:
  const PlanNames& names_;
  PlanNames::Key key_;
  std::vector<std::uint64_t>& slots_;
  std::size_t mask_;
};

enum Problem : std::uint8_t { kNone, kInvalid, kDuplicate, kTaken };

}  // namespace

void FolderListingAhead::Start(const std::string& folder, std::size_t expected) {
  if (expected < kListFrom || (folder == folder_ && !reading_.Done())) return;
  // The kept listing is where the check finds the result.
  reading_ = Beside([folder, expected] { ListedNames(folder, expected); });
  folder_ = folder;
}

void FolderListingAhead::Await(std::string_view folder) const {
  if (folder == folder_) reading_.Wait();
}

std::vector<NameConflict> FindNameConflicts(const RenamePlan& plan, const RowNames& rowNames,
                                            const FolderListingAhead* listing) {
  if (plan.texts() == PlanTexts::Kept) {
    // Checked as a preview's plan is, its own texts standing for the rows'.
    RenamePlan hashed(PlanTexts::Hashed);
    hashed.reserve(plan.size());
    std::unordered_map<RowId, std::size_t> entryOf;
    for (std::size_t i = 0; i < plan.size(); ++i) {
      hashed.push_back(plan[i]);
      entryOf.emplace(plan[i].id, i);
    }
    RowNames own = [&](RowId id, std::string& oldName, std::string& newName) {
      auto it = entryOf.find(id);
      if (it == entryOf.end()) return false;
      oldName = plan[it->second].oldName;
      newName = plan[it->second].newName;
      return true;
    };
    return FindNameConflicts(hashed, own, listing);
  }
  PlanNames names(plan, rowNames);
  std::vector<Problem> problem(plan.size(), kNone);
  std::vector<NameConflict> invalid;
  // Renames never leave their folder, so each folder is checked on its own, by names. Rows of
  // one folder mostly stand together, which spares a lookup per row.
  std::vector<std::vector<std::size_t>> groups;
  std::unordered_map<std::string_view, std::size_t> groupOf;
  std::string_view lastFolder;
  bool anyFolder = false;
  std::size_t lastGroup = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    if (const std::string& why = plan.InvalidReasonOf(i); !why.empty()) {
      problem[i] = kInvalid;
      invalid.push_back({plan.IdOf(i), std::string(names.Text(i, PlanNames::kOld)), why});
      continue;
    }
    const std::string_view folder = plan.FolderOf(i);
    if (!anyFolder || lastFolder != folder) {
      auto [it, added] = groupOf.emplace(folder, groups.size());
      if (added) {
        groups.emplace_back();
        // Most plans hold one folder: its group takes every entry left.
        if (groups.size() == 1) groups.back().reserve(plan.size() - i);
      }
      lastFolder = folder;
      anyFolder = true;
      lastGroup = it->second;
    }
    groups[lastGroup].push_back(i);
  }
  std::unordered_map<std::size_t, std::size_t> firstOf;  // duplicate entry -> first entry
  for (const std::vector<std::size_t>& entries : groups) {
    thread_local std::vector<std::uint64_t> leavingSlots, askedSlots;
    EntryTable asked(names, entries.size(), PlanNames::kNew, askedSlots);
    // The tables outgrow the caches, so each slot is fetched some rows ahead of its use.
    constexpr std::size_t kAhead = 16;
    const std::size_t n = entries.size();
    // Names the plan empties: a file standing there now leaves before its place is taken. Made
    // on the first new name the folder may hold: most plans ask for names new to the folder.
    std::optional<EntryTable> leaving;
    auto vacated = [&](std::size_t i) {
      if (!leaving) {
        leaving.emplace(names, n, PlanNames::kOld, leavingSlots);
        for (std::size_t k = 0; k < n; ++k) {
          if (k + kAhead < n) leaving->Prefetch(names.Hash(entries[k + kAhead], PlanNames::kOld));
          leaving->FindOrAdd(entries[k], PlanNames::kOld, true);
        }
      }
      return leaving->FindOrAdd(i, PlanNames::kNew, false) >= 0;
    };
    FolderNames onDisk(plan.FolderOf(entries[0]), entries.size(), listing);
    for (std::size_t k = 0; k < n; ++k) {
      if (k + kAhead < n) {
        const std::uint64_t ahead = names.Hash(entries[k + kAhead], PlanNames::kNew);
        asked.Prefetch(ahead);
        if (leaving) leaving->Prefetch(ahead);
        onDisk.Prefetch(ahead);
      }
      const std::size_t i = entries[k];
      std::int64_t first = asked.FindOrAdd(i, PlanNames::kNew, true);
      if (first >= 0) {
        problem[i] = kDuplicate;
        firstOf[i] = static_cast<std::size_t>(first);
      } else if (onDisk.MayHold(names.Hash(i, PlanNames::kNew)) && !vacated(i) &&
                 onDisk.Holds(names.Text(i, PlanNames::kNew))) {
        problem[i] = kTaken;
      }
    }
  }
  std::vector<NameConflict> conflicts;
  conflicts.reserve(plan.size() -
                    static_cast<std::size_t>(std::count(problem.begin(), problem.end(), kNone)));
  std::size_t nextInvalid = 0;
  auto oldName = [&](std::size_t i, int slot) {
    return std::string(names.Text(i, PlanNames::kOld, slot));
  };
  for (std::size_t i = 0; i < plan.size(); ++i) {
    switch (problem[i]) {
      case kNone:
        break;
      case kInvalid:
        conflicts.push_back(std::move(invalid[nextInvalid++]));
        break;
      case kDuplicate:
        conflicts.push_back({plan.IdOf(i), oldName(i, 0),
                             "与【" + oldName(firstOf[i], 1) + "】的新名称相同"});
        break;
      case kTaken:
        conflicts.push_back({plan.IdOf(i), oldName(i, 0), "已存在同名的文件或文件夹"});
        break;
    }
  }
  return conflicts;
}

}  // namespace velnor
