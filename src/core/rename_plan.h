// The renames of a run in an order that lets chains and swaps through: a target that another
// rename of the same run frees is used after it has been freed, and a cycle goes through a
// temporary name in its own folder. No rename ever replaces a file (fs.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/file_list.h"

namespace velnor {

class RunJournal;

// One new name a run asks for, as the row stood when its rule ran. In a plan the texts are views
// into the plan's own storage, valid as long as the plan is not cleared.
struct PlannedRename {
  RowId id = 0;
  std::string_view folder;  // with its trailing separator
  std::string_view oldName, newName;
  FileIdentity identity{};  // the row's file, as the row knows it
};

// The hash of a name that the conflict check compares; never 0.
std::uint64_t NameHash(std::string_view name);

// What a plan keeps of each entry's names. An execute needs their texts. A preview's conflict
// check needs only their hashes: the texts stand in the rows' name and preview cells, where
// the check reads the few it must compare.
enum class PlanTexts : unsigned char { Kept, Hashed };

// The new names of a run. Each entry's texts are copied into large blocks the plan keeps, and a
// folder shared with the entry before is kept once: a string of its own for each text would
// cost a preview of a million rows two hundred megabytes. A plan of hashes keeps only the
// entries that change a name, and for each of them the hashes of both names and why the new
// one cannot be used, if it cannot.
class RenamePlan {
 public:
  explicit RenamePlan(PlanTexts texts = PlanTexts::Kept) : texts_(texts) {}
  RenamePlan(std::initializer_list<PlannedRename> entries);
  RenamePlan(RenamePlan&&) = default;
  RenamePlan& operator=(RenamePlan&&) = default;

  void push_back(const PlannedRename& p);
  void reserve(std::size_t entries);
  void clear();
  // Empties the plan, which keeps what `texts` says from now on.
  void Reset(PlanTexts texts);
  PlanTexts texts() const { return texts_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // Of a plan that keeps its texts.
  PlannedRename operator[](std::size_t i) const;
  PlannedRename back() const { return (*this)[size() - 1]; }
  // Of any plan.
  RowId IdOf(std::size_t i) const { return entries_[i].id; }
  std::string_view FolderOf(std::size_t i) const { return folders_[entries_[i].folder]; }
  // Of a plan of hashes: the hashes of entry `i`'s old and new name, and why its new name
  // cannot be used (empty when it can).
  std::uint64_t OldHashOf(std::size_t i) const { return entries_[i].hashes.oldHash; }
  std::uint64_t NewHashOf(std::size_t i) const { return entries_[i].hashes.newHash; }
  const std::string& InvalidReasonOf(std::size_t i) const;

 private:
  struct Texts {
    const char* names;  // the old name, then the new one
    std::uint32_t oldSize, newSize;
  };
  struct Hashes {
    std::uint64_t oldHash, newHash;
  };
  struct Entry {
    RowId id;
    union {
      Texts texts;
      Hashes hashes;
    };
    std::uint32_t folder;  // in folders_
  };
  const char* Keep(std::string_view a, std::string_view b);

  PlanTexts texts_ = PlanTexts::Kept;
  std::vector<Entry> entries_;
  std::vector<std::pair<std::size_t, std::string>> invalid_;  // by entry, in order
  std::vector<std::string_view> folders_;  // each kept once for a run of entries
  std::vector<FileIdentity> identities_;  // up to the last entry that has one
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};

// One rename by full paths.
struct PathRename {
  std::string from, to;
  FileIdentity identity{};  // of the file renamed, where known
};

// One rename inside a folder, as views into text the caller keeps for the run: the file `from`
// of `folder` (with its trailing separator) takes the name `to`. The plan-time target's folder
// is `toFolder`; it differs from `folder` only when a renamed folder above the file is to be
// put back as well, which the run does by its own entry.
struct FolderRename {
  FolderRename(std::string_view folder, std::string_view from, std::string_view toFolder,
               std::string_view to, FileIdentity identity = {})
      : folder(folder), from(from), toFolder(toFolder), to(to), identity(identity) {}
  std::string_view folder, from, toFolder, to;
  FileIdentity identity{};  // of the file renamed, where known
};

// A rename by full paths as folder and name views into them.
FolderRename SplitRename(std::string_view from, std::string_view to);

// The renames of a run, entry by entry: the rows' plan and a journal's paths each give theirs
// without a copy.
class RenameList {
 public:
  virtual ~RenameList() = default;
  virtual std::size_t size() const = 0;
  virtual FolderRename operator[](std::size_t i) const = 0;
};

// Renames given by full paths, split into folder and name; the views point into the paths,
// which must outlive the list.
class SplitPaths : public RenameList {
 public:
  explicit SplitPaths(const std::vector<PathRename>& paths) : paths_(paths) {}
  std::size_t size() const override { return paths_.size(); }
  FolderRename operator[](std::size_t i) const override;

 private:
  const std::vector<PathRename>& paths_;
};

// What the ordered renames act on, entry by entry, within the folder each entry stands in now.
struct FolderRenameTarget {
  // The folder entry `i` stands in now (with its trailing separator): a renamed folder above
  // it may have moved it since the plan was made. The text lasts until the next call.
  std::function<std::string_view(std::size_t i)> folderOf;
  // Renames entry `i` inside `folder` from one name to another, never replacing; false with
  // a reason.
  std::function<bool(std::size_t i, std::string_view folder, std::string_view from,
                     std::string_view to, std::string* why)>
      rename;
  // Asked between independent groups of renames; false stops the run there.
  std::function<bool()> keepGoing;
};

// The same by full paths, for callers that hold no rows.
struct RenameTarget {
  std::function<std::string(std::size_t i)> folderOf;
  std::function<bool(std::size_t i, const std::string& from, const std::string& to,
                     std::string* why)>
      rename;
  std::function<bool()> keepGoing;
};

// The prefix of every temporary name a cycle uses; a file under such a name after a crash is
// put back by the journal's recovery.
inline constexpr const char* kSwapNamePrefix = ".velnor-swap-";

// Per entry: reached its target, failed (left as it was), or not tried (the run was stopped).
enum class RenameResult : signed char { NotTried = -1, Failed = 0, Done = 1 };

// Renames every entry (as planned) in a safe order and returns what became of each. Each
// change goes to `journal` when it is given; the journal must have begun with this plan.
std::vector<RenameResult> ApplyOrderedRenames(const RenameList& plan,
                                              const FolderRenameTarget& target,
                                              RunJournal* journal);
std::vector<RenameResult> ApplyOrderedRenames(const std::vector<PathRename>& plan,
                                              const RenameTarget& target, RunJournal* journal);

}  // namespace velnor
