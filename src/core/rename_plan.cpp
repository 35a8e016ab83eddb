#include "core/rename_plan.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/conflicts.h"
#include "core/run_journal.h"
#include "platform/fs.h"
#include "platform/memory.h"
#include "platform/word_hash.h"

namespace velnor {

namespace {

// Large enough that a million entries take a few hundred blocks, small enough that the last
// block's unused part does not matter.
constexpr std::size_t kPlanBlock = 1 << 20;

}  // namespace

std::uint64_t NameHash(std::string_view name) {
  const std::uint64_t h = WordHash(name);
  return h == 0 ? 1 : h;  // 0 marks an empty slot in the check's tables
}

RenamePlan::RenamePlan(std::initializer_list<PlannedRename> entries) {
  for (const PlannedRename& p : entries) push_back(p);
}

const char* RenamePlan::Keep(std::string_view a, std::string_view b) {
  const std::size_t need = a.size() + b.size();
  if (need > left_) {
    const std::size_t size = std::max(need, kPlanBlock);
    blocks_.emplace_back(new char[size]);
    free_ = blocks_.back().get();
    left_ = size;
  }
  char* at = free_;
  std::copy(a.begin(), a.end(), at);
  std::copy(b.begin(), b.end(), at + a.size());
  free_ += need;
  left_ -= need;
  return at;
}

void RenamePlan::push_back(const PlannedRename& p) {
  if (texts_ == PlanTexts::Hashed && p.newName == p.oldName) return;
  // Rows of one folder mostly stand together: their folder is kept once.
  if (folders_.empty() || folders_.back() != p.folder)
    folders_.emplace_back(Keep(p.folder, {}), p.folder.size());
  Entry e{};
  e.id = p.id;
  e.folder = static_cast<std::uint32_t>(folders_.size() - 1);
  if (texts_ == PlanTexts::Kept) {
    e.texts = {Keep(p.oldName, p.newName), static_cast<std::uint32_t>(p.oldName.size()),
               static_cast<std::uint32_t>(p.newName.size())};
  } else {
    e.hashes = {NameHash(p.oldName), NameHash(p.newName)};
    if (std::string why = InvalidNameReason(p.folder, p.newName); !why.empty())
      invalid_.emplace_back(entries_.size(), std::move(why));
  }
  entries_.push_back(e);
  if (p.identity != FileIdentity{}) {
    identities_.resize(entries_.size());
    identities_.back() = p.identity;
  }
}

void RenamePlan::reserve(std::size_t entries) {
  entries_.reserve(entries);
  PrepareLargeBuffer(entries_.data(), entries * sizeof(Entry));
}

void RenamePlan::clear() {
  entries_.clear();
  invalid_.clear();
  folders_.clear();
  identities_.clear();
  blocks_.clear();
  free_ = nullptr;
  left_ = 0;
}

void RenamePlan::Reset(PlanTexts texts) {
  clear();
  texts_ = texts;
}

PlannedRename RenamePlan::operator[](std::size_t i) const {
  const Entry& e = entries_[i];
  const Texts& t = e.texts;
  return {e.id, folders_[e.folder], {t.names, t.oldSize}, {t.names + t.oldSize, t.newSize},
          i < identities_.size() ? identities_[i] : FileIdentity{}};
}

const std::string& RenamePlan::InvalidReasonOf(std::size_t i) const {
  static const std::string kNone;
  auto it = std::lower_bound(invalid_.begin(), invalid_.end(), i,
                             [](const auto& entry, std::size_t at) { return entry.first < at; });
  return it != invalid_.end() && it->first == i ? it->second : kNone;
}

namespace {

// Entry numbers in the ordering's tables: 32 bits halve the memory a large run touches.
using Entry = std::uint32_t;
constexpr Entry kNone = static_cast<Entry>(-1);

// Hash of a path given as folder and name. Entries come folder by folder, so the folder's
// hash is kept for the next entry.
class PathHash {
 public:
  std::size_t operator()(std::string_view folder, std::string_view name) {
    if (folder != folder_) {
      folder_ = folder;
      folderHash_ = hash_(folder);
    }
    return folderHash_ * 31 + hash_(name);
  }

 private:
  std::hash<std::string_view> hash_;
  std::string_view folder_;
  std::size_t folderHash_ = hash_({});
};

class OrderedRenamer {
 public:
  OrderedRenamer(const RenameList& plan, const FolderRenameTarget& target,
                 RunJournal* journal)
      : plan_(plan), target_(target), journal_(journal), result_(plan.size(), RenameResult::NotTried) {}

  std::vector<RenameResult> Run() {
    const std::size_t n = plan_.size();
    // The entry whose file stands on a path now: the one that must leave before another
    // entry may take that path. An open-addressed table of entry numbers: a node per entry
    // would cost an allocation per rename.
    std::size_t size = 16;
    while (size < 2 * n) size *= 2;
    const std::size_t mask = size - 1;
    std::vector<Entry> sourceOf(size, kNone);
    PathHash pathHash;
    auto stays = [&](const FolderRename& p) { return p.folder == p.toFolder && p.from == p.to; };
    auto isFrom = [&](std::size_t k, std::string_view folder, std::string_view name) {
      const FolderRename e = plan_[k];
      return e.from == name && e.folder == folder;
    };
    for (std::size_t i = 0; i < n; ++i) {
      const FolderRename p = plan_[i];
      if (stays(p)) continue;
      std::size_t slot = pathHash(p.folder, p.from) & mask;
      // The first entry of a path keeps it, as a map's emplace would.
      while (sourceOf[slot] != kNone && !isFrom(sourceOf[slot], p.folder, p.from))
        slot = (slot + 1) & mask;
      if (sourceOf[slot] == kNone) sourceOf[slot] = static_cast<Entry>(i);
    }
    std::vector<Entry> next(n, kNone);
    for (std::size_t i = 0; i < n; ++i) {
      const FolderRename p = plan_[i];
      if (stays(p)) continue;
      for (std::size_t slot = pathHash(p.toFolder, p.to) & mask; sourceOf[slot] != kNone;
           slot = (slot + 1) & mask) {
        if (!isFrom(sourceOf[slot], p.toFolder, p.to)) continue;
        if (sourceOf[slot] != i) next[i] = sourceOf[slot];
        break;
      }
    }
    // 0: not yet, 1: on the chain being walked, 2: done.
    std::vector<char> state(n, 0);
    std::vector<std::size_t> chain;
    for (std::size_t i = 0; i < n; ++i) {
      if (state[i] != 0) continue;
      if (stopped_ || (target_.keepGoing && !target_.keepGoing())) break;
      chain.assign(1, i);
      state[i] = 1;
      std::size_t j = next[i];
      while (j != kNone && state[j] == 0) {
        chain.push_back(j);
        state[j] = 1;
        j = next[j];
      }
      std::size_t plainEnd = chain.size();
      if (j != kNone && state[j] == 1) {
        // The walk came back to itself: a cycle from j to the chain's end.
        std::size_t k = chain.size() - 1;
        while (chain[k] != j) --k;
        Cycle(std::vector<std::size_t>(chain.begin() + static_cast<std::ptrdiff_t>(k), chain.end()));
        plainEnd = k;
      }
      // The far end first: each rename frees the target of the one before it.
      for (std::size_t m = plainEnd; m-- > 0 && !stopped_;)
        result_[chain[m]] = Step(chain[m], false) ? RenameResult::Done : RenameResult::Failed;
      for (std::size_t c : chain) state[c] = 2;
    }
    return result_;
  }

 private:
  // A step the journal could not take is not made, and the run stops there; a cycle's way back
  // is made even then (`journalOptional`), so no file stays under a temporary name.
  bool Rename(std::size_t i, std::string_view folder, std::string_view from, std::string_view to,
              bool temp, bool journalOptional = false) {
    const bool journalled = journal_ && journal_->StepStart(i, folder, from, to, temp);
    if (journal_ && !journalled) {
      stopped_ = true;
      if (!journalOptional) return false;
    }
    bool ok = target_.rename(i, folder, from, to, nullptr);
    if (journalled) journal_->StepEnd(ok);
    return ok;
  }

  // Entry i from its old name to its new one, in the folder it stands in now.
  bool Step(std::size_t i, bool back) {
    std::string_view folder = target_.folderOf(i);
    const FolderRename p = plan_[i];
    return back ? Rename(i, folder, p.to, p.from, false, true)
                : Rename(i, folder, p.from, p.to, false);
  }

  // c[m] takes the name of c[m + 1], the last takes that of c[0]: c[0] steps aside to a
  // temporary name, the others follow from the end, and c[0] comes out last. When any step
  // fails the cycle is put back as it was and every entry of it fails.
  void Cycle(const std::vector<std::size_t>& c) {
    static std::atomic<unsigned> counter{0};
    const std::size_t head = c[0];
    std::string temp;
    bool parked = false;
    for (int attempt = 0; attempt < 8 && !parked && !stopped_; ++attempt) {
      temp = kSwapNamePrefix + std::to_string(::getpid()) + "-" +
             std::to_string(counter.fetch_add(1));
      parked = Rename(head, target_.folderOf(head), plan_[head].from, temp, true);
    }
    if (!parked && stopped_) return;  // the journal stopped the run: not tried
    for (std::size_t e : c) result_[e] = RenameResult::Failed;
    if (!parked) return;
    std::size_t done = c.size();  // c[done..] have reached their targets
    while (done > 1 && Step(c[done - 1], false)) --done;
    bool whole = done == 1 && Rename(head, target_.folderOf(head), temp, plan_[head].to, false);
    if (whole) {
      for (std::size_t e : c) result_[e] = RenameResult::Done;
      return;
    }
    for (std::size_t m = done; m < c.size(); ++m) Step(c[m], true);
    Rename(head, target_.folderOf(head), temp, plan_[head].from, false, true);
  }

  const RenameList& plan_;
  const FolderRenameTarget& target_;
  RunJournal* journal_;
  std::vector<RenameResult> result_;
  bool stopped_ = false;  // the journal failed: no further step is made
};

}  // namespace

FolderRename SplitRename(std::string_view from, std::string_view to) {
  const std::size_t fromCut = from.rfind(kPathSeparator) + 1, toCut = to.rfind(kPathSeparator) + 1;
  return {from.substr(0, fromCut), from.substr(fromCut), to.substr(0, toCut), to.substr(toCut)};
}

FolderRename SplitPaths::operator[](std::size_t i) const {
  FolderRename r = SplitRename(paths_[i].from, paths_[i].to);
  r.identity = paths_[i].identity;
  return r;
}

std::vector<RenameResult> ApplyOrderedRenames(const RenameList& plan,
                                              const FolderRenameTarget& target,
                                              RunJournal* journal) {
  return OrderedRenamer(plan, target, journal).Run();
}

std::vector<RenameResult> ApplyOrderedRenames(const std::vector<PathRename>& plan,
                                              const RenameTarget& target, RunJournal* journal) {
  const SplitPaths split(plan);
  std::string folder;
  FolderRenameTarget byName;
  byName.folderOf = [&](std::size_t i) -> std::string_view { return folder = target.folderOf(i); };
  byName.rename = [&](std::size_t i, std::string_view in, std::string_view from,
                      std::string_view to, std::string* why) {
    return target.rename(i, std::string(in) + std::string(from), std::string(in) + std::string(to),
                         why);
  };
  byName.keepGoing = target.keepGoing;
  return OrderedRenamer(split, byName, journal).Run();
}

}  // namespace velnor
