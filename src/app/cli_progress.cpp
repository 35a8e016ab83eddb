#include "app/cli_progress.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/text.h"

namespace velnor {
namespace {

constexpr int kRedrawMs = 200;
constexpr std::int64_t kNameChars = 40;

}  // namespace

ProgressLine::ProgressLine(std::ostream& err, bool enabled)
    : err_(err), enabled_(enabled) {
  if (const char* after = std::getenv("VELNOR_CLI_PROGRESS_AFTER_MS"); after && *after)
    delayMs_ = std::max(0, std::atoi(after));
}

ProgressLine::~ProgressLine() { End(); }

void ProgressLine::Begin(Workspace& ws, std::string what) {
  if (!enabled_) return;
  End();
  std::lock_guard lock(mutex_);
  ws_ = &ws;
  what_ = std::move(what);
  // Counters left by the task before must not show as this one's.
  ws_->task.SetProgressMaximum(0);
  ws_->task.SetProgress(0);
  startMs_ = TaskState::NowMs();
  running_ = true;
  watcher_ = std::thread([this] { Watch(); });
}

void ProgressLine::End() {
  if (!enabled_) return;
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    running_ = false;
    // A task that outlasted the delay shows its last state once, even between two ticks.
    if (TaskState::NowMs() - startMs_ >= delayMs_) DrawLocked();
  }
  wake_.notify_all();
  watcher_.join();
  std::lock_guard lock(mutex_);
  WipeLocked();
}

void ProgressLine::WriteLine(const std::string& line) {
  std::lock_guard lock(mutex_);
  WipeLocked();
  err_ << line;
  err_.flush();
}

void ProgressLine::Watch() {
  std::unique_lock lock(mutex_);
  if (wake_.wait_for(lock, std::chrono::milliseconds(delayMs_), [this] { return !running_; }))
    return;
  for (;;) {
    DrawLocked();
    if (wake_.wait_for(lock, std::chrono::milliseconds(kRedrawMs), [this] { return !running_; }))
      return;
  }
}

void ProgressLine::DrawLocked() {
  const int done = ws_->task.progress(), total = ws_->task.progressMaximum();
  const double seconds = std::max<std::int64_t>(1, TaskState::NowMs() - startMs_) / 1000.0;
  std::string line = what_;
  if (total > 0) {
    char numbers[96];
    std::snprintf(numbers, sizeof numbers, " %d/%d  %.0f 个/秒", done, total, done / seconds);
    line += numbers;
    // The row just handled; while reading, the last row in.
    const int rows = ws_->list.RowCount();
    const int row = ws_->task.Active() == TaskKind::Filling ? rows - 1 : done - 1;
    if (row >= 0 && row < rows) {
      std::string name = ws_->list.Row(row).cells[kColName];
      if (CharCount(name) > kNameChars) name = LeftChars(name, kNameChars) + "…";
      line += "  " + name;
    }
  } else {
    line += "…";
  }
  // Carriage return, the line, then erase what a longer earlier line left to its right.
  err_ << '\r' << GbToUtf8(line) << "\x1b[K";
  err_.flush();
  drawn_ = true;
}

void ProgressLine::WipeLocked() {
  if (!drawn_) return;
  err_ << "\r\x1b[K";
  err_.flush();
  drawn_ = false;
}

}  // namespace velnor
