// The journal of an execute run, kept in the settings folder: the run's renames are written and
// flushed to disk before the first change, every change is appended as it happens, and the end
// is marked. It survives a crash or a kill: the next start finishes or puts back the step that
// was cut off, and the journal stays the undo record across restarts.
//
// Text lines, fields separated by TAB (TAB, CR, LF and "\" inside a path are escaped); every
// line ends with a TAB and a checksum of what precedes it (8 hex digits), so a line a kill or a
// power cut tore is known as such and never read as another:
//   VELNOR-JOURNAL 2 <kind> <pid>  kind: run, undo (renames in the order a run uses) or replay
//                               (renames in exactly the order given); pid: the writing process
//   W <folder>                  the folder of the "n" lines that follow
//   n <from's name> <to's name> <id> | P <from> <to> <id>
//                               one per planned rename, then "B" (on disk before the first
//                               step or change); <id> is "<device>:<inode>" in hex of the file
//                               renamed, "-" when unknown
//   S <i> [<from> <to>] | T ... a step of entry i starts (T: into a temporary name); the paths
//                               are left out for a step from the planned old to the new path
//   D [<stamp>] | F             the step or change just started succeeded | failed; a change's
//                               D holds the stamp of what it left ("<id>:<size>:<mtime ns>")
//   C <kind> <field>...         a change a rule makes to one file itself (attributes, times,
//                               tags, appended text, a move or link of the path tab), written
//                               before it happens with what undo needs; D or F follows
//   E                           the run ended (flushed); "U" marks it as undone
// Version 1 journals (no checksums, no identities) are still read to finish a cut-off run.
// Bytes too large for a line (an old tag, a cleared file's text) are kept beside the journal in
// the folder "run_journal.d", one file each, flushed before the change.
//
// A failed write is an error the run sees (StepStart and ChangeStart return false), never a
// signal: the space a mapped write needs is reserved before it is used.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rename_plan.h"

namespace velnor {

enum class JournalKind { Run, Undo, Replay };

// One run at a time per settings folder: held for the length of a run, an undo or a recovery.
// The kernel lets go of it when the process ends, however it ends. Re-entrant within one
// process (a run recovers before it starts).
class JournalLock {
 public:
  JournalLock() = default;
  ~JournalLock();
  JournalLock(const JournalLock&) = delete;
  JournalLock& operator=(const JournalLock&) = delete;
  // False when another process holds the folder's lock. With no settings folder there is no
  // journal to guard: true.
  bool Acquire(const std::string& configFolder);
  void Release();

 private:
  std::string folder_;
  bool held_ = false;
};

// The text shown when another instance holds the lock.
inline constexpr const char* kJournalBusyText =
    "另一个批量更名Velnor正在使用同一个设置文件夹更名或撤销，请等它完成后再试！";

// The text of a stamp ("<device>:<inode>:<size>:<mtime ns>") and back.
std::string StampField(const FileStamp& stamp);
bool StampOfField(std::string_view field, FileStamp& stamp);

class RunJournal {
 public:
  RunJournal() = default;
  RunJournal(const RunJournal&) = delete;
  RunJournal& operator=(const RunJournal&) = delete;
  // Writes what is pending; a journal dropped without End stays unfinished.
  ~RunJournal();

  // The journal file of a settings folder; empty when there is no settings folder.
  static std::string PathIn(const std::string& configFolder);

  // Replaces the folder's journal by this plan, which is on disk before the first step or
  // change is journalled; false (nothing journalled, error() says why) when the file cannot be
  // written. A plan of views must outlive the journal; one of paths is copied. Entries whose
  // identity is unknown are looked up on the disk.
  bool Begin(const std::string& configFolder, JournalKind kind, const RenameList& plan);
  bool Begin(const std::string& configFolder, JournalKind kind,
             const std::vector<PathRename>& plan);
  // A rename of entry `entry` inside `folder` starts (into a temporary name when `temp`).
  // False when it could not be journalled: the rename must not be made.
  bool StepStart(std::size_t entry, std::string_view folder, std::string_view from,
                 std::string_view to, bool temp);
  // The same by full paths.
  bool StepStart(std::size_t entry, const std::string& from, const std::string& to, bool temp);
  // The step or change started last ended; a change that was made gives the stamp it left.
  void StepEnd(bool ok, const std::string& stamp = {});
  // Recovery has asked the disk where every entry is: the steps journalled so far are settled.
  void Verified();
  // Journals a change before it is made; StepEnd follows it. False: the change must not be made.
  bool ChangeStart(const std::string& kind, const std::vector<std::string>& fields);
  // Keeps bytes beside the journal, flushed to disk; the name to journal, empty on failure.
  std::string KeepBytes(std::string_view bytes);
  // Marks the run complete and flushes; false when that could not be written (the journal then
  // stays unfinished and the next start asks the disk).
  bool End();
  bool open() const { return fd_ >= 0; }
  // A write failed: nothing more is journalled.
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  // Opens the folder's journal to append to it (recovery, discarding).
  bool Continue(const std::string& configFolder);

 private:
  bool Write(const std::string& text);
  void Fail(int err);
  // Waits until the plan Begin wrote is on disk.
  bool Seal();
  bool WriteStep(std::size_t entry, std::string_view fromFolder, std::string_view from,
                 std::string_view toFolder, std::string_view to, bool temp);
  bool Map(std::size_t need);
  void Close(bool sync);

  int fd_ = -1;
  std::size_t size_ = 0;  // bytes written
  bool mapped_ = false;   // steps go through the mapping
  char* map_ = nullptr;
  std::size_t mapBase_ = 0, mapLength_ = 0;
  std::size_t unsynced_ = 0;
  bool sealPending_ = false;  // the plan is on its way to disk
  bool failed_ = false;
  std::string error_;
  std::string folder_;  // the settings folder
  std::string newPath_;  // where Begin writes the plan until it is on disk
  int kept_ = 0;        // files kept beside the journal
  std::string pending_;
  const RenameList* plan_ = nullptr;  // the plan Begin wrote, while it lasts
  std::vector<PathRename> paths_;     // a plan given by paths
  std::optional<SplitPaths> split_;   // and split
};

// A change journalled by a rule, as read back.
// The path a change leaves its file under: the new path of a move, else the first field.
const std::string& ChangedPathOf(std::string_view kind, const std::vector<std::string>& fields);

struct JournalChange {
  std::string kind;
  std::vector<std::string> fields;
  // Finished, or cut off by a kill: undo of every kind is safe on a file in either state.
  bool done = false;
  // What the change left, from its end line. For a change a kill cut off, recovery takes the
  // file as it finds it: made or not, undo of every kind checks the content it puts back over.
  std::optional<FileStamp> left;
};

// A journal as read back: the plan and where each entry's file is now.
struct JournalState {
  bool found = false;
  bool legacy = false;  // version 1: no checksums, no identities
  JournalKind kind = JournalKind::Run;
  long pid = 0;           // the process that wrote it
  bool complete = false;  // "E" reached
  bool undone = false;    // "U" reached
  bool damaged = false;   // a line failed its checksum before the last good one
  std::vector<PathRename> plan;
  std::vector<std::string> location;  // the path each entry's file stands under now
  // Per entry: 0 never stepped, 1 its last step done, -1 its last step failed, 2 cut off.
  std::vector<signed char> status;
  // Steps the journal cannot prove finished or not (a kill cut them off, or their end line is
  // torn): (entry, from, to, temp). Recovery asks the disk about each.
  struct OpenStep {
    std::size_t entry = 0;
    std::string from, to;
    bool temp = false;
  };
  std::vector<OpenStep> open;
  // Every step that was made, in the order made.
  struct DoneStep {
    std::size_t entry = 0;
    std::string from, to;
  };
  std::vector<DoneStep> steps;
  std::vector<JournalChange> changes;  // in the order they were made
  int openChange = -1;                 // the change a kill cut off, if any
};

// Reads the folder's journal; a journal that is a link, not a regular file, or not the user's
// own is not read (found stays false).
JournalState ReadJournal(const std::string& configFolder);
// The same from the journal's text, for checks of the reader itself.
JournalState ParseJournal(std::string_view text);

// True when the folder holds a journal of a run that did not reach its end.
bool JournalUnfinished(const std::string& configFolder);

// Finishes an unfinished journal: a step cut off is settled by asking the disk where the file
// is; a file cut off under a temporary name goes on to its target, or back to its old name
// when the target is taken; an undo cut off is carried on to its end; what an unfinished copy
// or rewrite left is removed. A journal that reached its end with a line lost before it has
// every entry looked for on the disk. The journal is then marked complete, so a run can be
// undone like any run. Returns the number of files the interrupted run had changed, or -1 when there was
// nothing to recover; -2 when the journal could not be written (the report says why).
int RecoverJournal(const std::string& configFolder, std::string* report = nullptr,
                   std::string* title = nullptr);

// The changes a complete, not undone run journal holds that were made, last first.
std::vector<JournalChange> JournalUndoChanges(const std::string& configFolder);
// Bytes kept beside the journal under a name KeepBytes gave; false when they are gone.
bool ReadKeptBytes(const std::string& configFolder, const std::string& name, std::string& out);

// True when the folder's journal is of a complete run not yet undone: undo would act on it.
bool JournalUndoable(const std::string& configFolder);

// Marks the journal undone (a later undo finds nothing); done when another run discards it.
void DiscardJournal(const std::string& configFolder);

// The renames that put back a complete, not undone run journal: each step the run made taken
// back, last first, with the paths as they were at that step, to be made in exactly this
// order. Empty when there is none.
std::vector<PathRename> JournalUndoPlan(const std::string& configFolder);

// Makes renames one after the other in the order given, journalled as a replay, each only when
// its file is the one the entry names (RenameIdentified). `rename` may be given to make each
// one (rows follow their files); it returns false with a reason. Stops at a journal failure.
std::vector<RenameResult> ReplayRenames(
    RunJournal* journal, const std::vector<PathRename>& plan, std::size_t first,
    const std::function<bool(const PathRename&, std::string*)>& rename);

}  // namespace velnor
