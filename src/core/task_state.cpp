#include "core/task_state.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/text.h"

namespace velnor {

bool TaskState::TryBegin(TaskKind kind) {
  TaskKind expected = TaskKind::None;
  if (!active_.compare_exchange_strong(expected, kind)) return false;
  control_.store(kind == TaskKind::Filling ? kFillRunning : kRunIdle);
  return true;
}

void TaskState::End() {
  control_.store(0);
  active_.store(TaskKind::None);
}

bool TaskState::IsBusy(Notices& notices) const {
  if (active_.load() == TaskKind::None) return false;
  notices.TrayBalloon("当前有任务", "当前有任务在执行，请先停止该任务！", BalloonIcon::Warning);
  return true;
}

void TaskState::SetPaused(bool paused) {
  switch (active_.load()) {
    case TaskKind::Filling:
      control_.store(paused ? kFillPaused : kFillRunning);
      break;
    case TaskKind::Run:
      control_.store(paused ? kRunPaused : kRunResumed);
      break;
    case TaskKind::None:
      break;
  }
}

void TaskState::RequestStop() {
  switch (active_.load()) {
    case TaskKind::Filling:
      control_.store(kFillStop);
      break;
    case TaskKind::Run:
      control_.store(kRunStop);
      break;
    case TaskKind::None:
      break;
  }
}

bool TaskState::CheckPause(const std::string& word, Notices& notices) {
  if (control_.load() != kFillPaused) return control_.load() == kFillRunning;
  notices.TrayBalloon("已暂停", "您已暂停了" + word + "操作。\r\n您现在可以做的就是继续或者停止。",
                      BalloonIcon::Information);
  while (control_.load() == kFillPaused)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  notices.HideTrayBalloon();
  return control_.load() == kFillRunning;
}

bool TaskState::ContinueRun() {
  if (control_.load() == kRunStop) return false;
  while (control_.load() == kRunPaused) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return control_.load() != kRunStop;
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
