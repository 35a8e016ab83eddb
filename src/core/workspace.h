// The program-wide objects every task works on: the rows, the preview's conflicts, the task state,
// the option values, the user notices and the status text.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>

#include "core/change_journal.h"
#include "core/file_list.h"
#include "core/notices.h"
#include "core/panel_state.h"
#include "core/preview_conflicts.h"
#include "core/task_state.h"
#include "tabs/tab_description.h"

namespace velnor {

enum class RunMode : int { Preview = 0, Execute = 1 };

// The tasks whose end the window hears of (it may fit the list's columns then).
enum class FinishedTask { Filling, Run, InstantPreview, Undo };

class StatusText {
 public:
  void Set(std::string text);
  std::string Get() const;
  void SetListener(std::function<void(const std::string&)> listener);

 private:
  mutable std::mutex mutex_;
  std::string text_;
  std::function<void(const std::string&)> listener_;
};

struct Workspace {
  explicit Workspace(Notices& n) : notices(n) {}
  ~Workspace();
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  FileList list;
  PreviewConflicts conflicts;
  // The changes the running execute run makes to files other than renames, for undo.
  ChangeJournal changes;
  TaskState task;
  PanelState panel;
  StatusText status;  // part 3 of the status bar
  Notices& notices;
  std::atomic<int> activeTab{kTabFilter};
  // The tab whose new names the preview column shows (-1: none); another tab's preview first
  // empties the column, so no row keeps a name of a rule no longer chosen.
  std::atomic<int> previewTab{-1};
  // Settings folder (the SettingsFile and other kept files live here).
  std::string configFolder;
  // Where the run journal, which is the undo record, lives: the settings folder, or without one
  // a private temporary folder kept while the workspace lives, so undo reads the same records
  // either way. Empty only when no such folder could be made.
  std::string JournalFolder() const;
  // Reads the directory tree's current folder into the list; the window sets it.
  std::function<void()> readTreeFolder;
  // Called once at the end of a list filling, a run, an instant preview and an undo, after
  // their statistics are written, from the thread that ran the task; the window sets it.
  std::function<void(FinishedTask)> taskFinished;

  // Tells taskFinished, when it is set.
  void Finished(FinishedTask task) const {
    if (taskFinished) taskFinished(task);
  }

 private:
  mutable std::mutex journalMutex_;
  mutable std::string temporaryJournal_;
};

}  // namespace velnor
