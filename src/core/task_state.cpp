/*
 * Implements the task slot and its controls. A task claims the slot by swapping `active_` from
 * None to its kind. The window's pause and stop buttons move `control_` between Running, Paused
 * and Stopped. Worker threads poll `CheckPause` or `ContinueRun` between items and sleep in 20 ms
 * steps while paused. `End` sets control back to Idle before it frees the slot. Counters are
 * atomics, and the failure text is guarded by `textMutex_`.
 */
#include "core/task_state.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/text.h"

namespace velnor {

bool TaskState::TryBegin(TaskKind kind) {
  TaskKind expected = TaskKind::None;
  // None can never be claimed; the compare-exchange makes the test and the claim one atomic step,
  // so of two threads racing only one gets true.
  if (kind == TaskKind::None || !active_.compare_exchange_strong(expected, kind)) return false;
  // Undo shows no progress; it only keeps other tasks away while it works.
  control_.store(kind == TaskKind::Undo ? TaskControl::Idle : TaskControl::Running);
  return true;
}

void TaskState::End() {
  // Idle is stored before the slot is freed; in the other order a task claiming the slot in
  // between could have its Running overwritten by this Idle.
  control_.store(TaskControl::Idle);
  active_.store(TaskKind::None);
}

bool TaskState::Running() const {
  if (active_.load() == TaskKind::None) return false;
  TaskControl c = control_.load();
  return c == TaskControl::Running || c == TaskControl::Paused;
}

bool TaskState::IsBusy(Notices& notices) const {
  if (active_.load() == TaskKind::None) return false;
  notices.TrayBalloon("当前有任务", "当前有任务在执行，请先停止该任务！", BalloonIcon::Warning);
  return true;
}

namespace {

// Only a task at work can be paused, resumed or stopped.
void ChangeWhileWorking(std::atomic<TaskControl>& control, TaskControl to) {
  TaskControl now = control.load();
  // A failed exchange reloads `now`, so the loop ends once control is Idle or Stopped: a pause
  // asked after a stop never revives the task.
  while ((now == TaskControl::Running || now == TaskControl::Paused) &&
         !control.compare_exchange_weak(now, to)) {
  }
}

}  // namespace

void TaskState::SetPaused(bool paused) {
  if (active_.load() == TaskKind::None) return;
  ChangeWhileWorking(control_, paused ? TaskControl::Paused : TaskControl::Running);
}

void TaskState::RequestStop() {
  if (active_.load() == TaskKind::None) return;
  ChangeWhileWorking(control_, TaskControl::Stopped);
}

bool TaskState::CheckPause(const std::string& word, Notices& notices) {
  // Not paused: only Running continues; Stopped and Idle both return false.
  if (control_.load() != TaskControl::Paused) return control_.load() == TaskControl::Running;
  notices.TrayBalloon("已暂停", "您已暂停了" + word + "操作。\r\n您现在可以做的就是继续或者停止。",
                      BalloonIcon::Information);
  while (control_.load() == TaskControl::Paused)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  notices.HideTrayBalloon();
  return control_.load() == TaskControl::Running;
}

bool TaskState::ContinueRun() {
  while (control_.load() == TaskControl::Paused)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  // Unlike CheckPause, Idle counts as going on; only Stopped ends the run.
  return control_.load() != TaskControl::Stopped;
}

void TaskState::ResetCounters() {
  processed_.store(0);
  failures_.store(0);
  std::lock_guard lock(textMutex_);
  failureText_.clear();
}

void TaskState::AddFailure(const std::string& line) {
  ++failures_;
  std::lock_guard lock(textMutex_);
  if (!failureText_.empty()) failureText_ += "\r\n";
  failureText_ += line;
}

std::string TaskState::failureText() const {
  std::lock_guard lock(textMutex_);
  return failureText_;
}

std::int64_t TaskState::NowMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string DurationText(double ms) {
  // The tolerance makes a value within 1e-7 below a limit count as reaching it. For example, 1500
  // ms is not below 1000, so s = 1.5, which is below 60, giving seconds.
  auto below = [](double x, double limit) { return x - limit < -1e-7; };
  if (!std::isfinite(ms) || ms < 0) ms = 0;
  if (below(ms, 1000)) return RealText(ms, 2) + " 毫秒";
  double s = ms / 1000;
  if (below(s, 60)) return RealText(s, 2) + " 秒";
  double m = s / 60;
  if (below(m, 60)) return RealText(m, 2) + " 分";
  return RealText(m / 60, 2) + " 时";
}

}  // namespace velnor
