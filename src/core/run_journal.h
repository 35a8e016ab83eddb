// The journal of an execute run, kept in the settings folder: the run's renames are written and
// flushed to disk before the first change, every change is appended as it happens, and the end
// is marked. It survives a crash or a kill: the next start finishes or puts back the step that
// was cut off, and the journal stays the undo record across restarts.
//
// Text lines, fields separated by TAB (TAB, CR, LF and "\" inside a path are escaped):
//   VELNOR-JOURNAL 1 <kind>     kind: run or undo
//   P <from> <to> | N <from> <to's name in from's folder> | n <from's name> <to's name>
//                               one per planned rename, then "B" (on disk before the first
//                               step or change); "n" stays in the folder of the last
//                               "W <folder>" line (N is read, not written)
//   S <i> [<from> <to>] | T ... a step of entry i starts (T: into a temporary name); the paths
//                               are left out for a step from the planned old to the new path
//   D | F                       the step just started succeeded | failed
//   C <kind> <field>...         a change a rule makes to one file itself (attributes, times,
//                               tags, appended text, a move or link of the path tab), written
//                               before it happens with what undo needs; D or F follows
//   E                           the run ended (flushed); "U" marks it as undone
// Bytes too large for a line (an old tag, a cleared file's text) are kept beside the journal in
// the folder "run_journal.d", one file each, flushed before the change.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/rename_plan.h"

namespace velnor {

enum class JournalKind { Run, Undo };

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
  // change is journalled; false (nothing journalled) when the file cannot be written. A plan
  // of views must outlive the journal; one of paths is copied.
  bool Begin(const std::string& configFolder, JournalKind kind, const RenameList& plan);
  bool Begin(const std::string& configFolder, JournalKind kind,
             const std::vector<PathRename>& plan);
  // A rename of entry `entry` inside `folder` starts (into a temporary name when `temp`).
  void StepStart(std::size_t entry, std::string_view folder, std::string_view from,
                 std::string_view to, bool temp);
  // The same by full paths.
  void StepStart(std::size_t entry, const std::string& from, const std::string& to, bool temp);
  void StepEnd(bool ok);
  // Journals a change before it is made; StepEnd follows it.
  void ChangeStart(const std::string& kind, const std::vector<std::string>& fields);
  // Keeps bytes beside the journal, flushed to disk; the name to journal, empty on failure.
  std::string KeepBytes(std::string_view bytes);
  // Marks the run complete and flushes.
  void End();
  bool open() const { return fd_ >= 0; }
  // Opens the folder's journal to append to it (recovery, discarding).
  bool Continue(const std::string& configFolder);

 private:
  void Write(const std::string& text);
  // Waits until the plan Begin wrote is on disk.
  void Seal();
  void WriteStep(std::size_t entry, std::string_view fromFolder, std::string_view from,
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
  std::string folder_;  // the settings folder
  int kept_ = 0;        // files kept beside the journal
  std::string pending_;
  const RenameList* plan_ = nullptr;  // the plan Begin wrote, while it lasts
  std::vector<PathRename> paths_;     // a plan given by paths
  std::optional<SplitPaths> split_;   // and split
};

// A change journalled by a rule, as read back.
struct JournalChange {
  std::string kind;
  std::vector<std::string> fields;
  // Finished, or cut off by a kill: undo of every kind is safe on a file in either state.
  bool done = false;
};

// A journal as read back: the plan and where each entry's file is now.
struct JournalState {
  bool found = false;
  JournalKind kind = JournalKind::Run;
  bool complete = false;  // "E" reached
  bool undone = false;    // "U" reached
  std::vector<PathRename> plan;
  std::vector<std::string> location;  // the path each entry's file stands under now
  // Entries whose last step was cut off: (entry, from, to, temp).
  struct OpenStep {
    std::size_t entry = 0;
    std::string from, to;
    bool temp = false;
  };
  std::vector<OpenStep> open;
  std::vector<JournalChange> changes;  // in the order they were made
  int openChange = -1;                 // the change a kill cut off, if any
};

JournalState ReadJournal(const std::string& configFolder);

// True when the folder holds a journal of a run that did not reach its end.
bool JournalUnfinished(const std::string& configFolder);

// Finishes an unfinished journal: a file cut off under a temporary name goes on to its target,
// or back to its old name when the target is taken; the journal is then marked complete, so it
// can be undone like any run. Returns the number of renames the interrupted run had done, or -1
// when there was nothing to recover.
int RecoverJournal(const std::string& configFolder, std::string* report = nullptr);

// The changes a complete, not undone run journal holds that were made, last first.
std::vector<JournalChange> JournalUndoChanges(const std::string& configFolder);
// Bytes kept beside the journal under a name KeepBytes gave; false when they are gone.
bool ReadKeptBytes(const std::string& configFolder, const std::string& name, std::string& out);

// Marks the journal undone (a later undo finds nothing); done when another run discards it.
void DiscardJournal(const std::string& configFolder);

// The renames that put back a complete, not undone run journal: each moved file to its old
// path, last change first. Empty when there is none.
std::vector<PathRename> JournalUndoPlan(const std::string& configFolder);

}  // namespace velnor
