// The state shared by the two long tasks (a rename run and a list filling): the busy claim,
// pause and stop, counters, failure text and progress. Safe to use from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/notices.h"

namespace velnor {

// The task that holds the slot. Undo holds it too, so it never meets a run on the same files.
enum class TaskKind { None, Filling, Run, Undo };

// What the window's pause and stop buttons asked of the task in the slot.
enum class TaskControl {
  Idle,     // no task, or a task past its last row or path (no progress to show)
  Running,  // working through its rows or paths
  Paused,   // holding before the next one
  Stopped,  // to leave before the next one
};

class TaskState {
 public:
  // Claims the task slot; false when another task holds it. The test and the claim are one step.
  bool TryBegin(TaskKind kind);
  void End();
  TaskKind Active() const { return active_.load(); }
  // The busy test: when a task runs, also tells the user so.
  bool IsBusy(Notices& notices) const;

  // Pause and stop from the window's buttons, for whichever task runs.
  void SetPaused(bool paused);
  void RequestStop();
  TaskControl control() const { return control_.load(); }
  void set_control(TaskControl value) { control_.store(value); }
  // A task holds the slot and is working or paused: the window shows the progress bar.
  bool Running() const;

  // For the filling, before each path: false means stop. While paused, waits (telling the user
  // once) until resumed or stopped.
  bool CheckPause(const std::string& word, Notices& notices);
  // For the run, between rows: false means leave the loop. Waits while paused.
  bool ContinueRun();

  // Counters of the current run.
  void ResetCounters();
  void AddProcessed() { ++processed_; }
  // Rows counted when their new name was found whose rename a stop left untried.
  void TakeBackProcessed(int rows) { processed_ -= rows; }
  void AddFailure(const std::string& line);
  int processed() const { return processed_.load(); }
  int failures() const { return failures_.load(); }
  std::string failureText() const;

  // Progress: the 1-based number of the row or path last handled, and the task's maximum.
  void SetProgress(int value) { progress_.store(value); }
  int progress() const { return progress_.load(); }
  void SetProgressMaximum(int value) { progressMax_.store(value); }
  int progressMaximum() const { return progressMax_.load(); }

  // Milliseconds since an arbitrary start (the system's uptime clock).
  static std::int64_t NowMs();

 private:
  std::atomic<TaskKind> active_{TaskKind::None};
  std::atomic<TaskControl> control_{TaskControl::Idle};
  std::atomic<int> processed_{0};
  std::atomic<int> failures_{0};
  std::atomic<int> progress_{0};
  std::atomic<int> progressMax_{0};
  mutable std::mutex textMutex_;
  std::string failureText_;
};

// "999 毫秒", "1.5 秒", "1.5 分", "1.5 时"; limits reached within 1e-7.
std::string DurationText(double milliseconds);

}  // namespace velnor
