/*
 * Wraps a four-thread pool. Previews share a mutex-guarded slot holding the newest tab and
 * callback, which one worker loop at a time drains.
 */
#include "shell/task_runner.h"

namespace velnor {

TaskRunner::TaskRunner(QObject* parent) : QObject(parent) { pool_.setMaxThreadCount(4); }

TaskRunner::~TaskRunner() { pool_.waitForDone(); }

void TaskRunner::Start(std::function<void()> work) { pool_.start(std::move(work)); }

void TaskRunner::RequestPreview(int tab, std::function<void(int)> preview) {
  {
    std::lock_guard lock(mutex_);
    pendingTab_ = tab;
    preview_ = std::move(preview);
    // A running loop will pick up this stored request, so no second worker starts.
    if (previewRunning_) return;
    previewRunning_ = true;
  }
  pool_.start([this] { RunPreviews(); });
}

void TaskRunner::RunPreviews() {
  for (;;) {
    int tab;
    std::function<void(int)> preview;
    {
      std::lock_guard lock(mutex_);
      if (pendingTab_ < 0) {
        previewRunning_ = false;
        return;
      }
      // Resetting to -1 marks the request taken; the callback is copied so it runs outside the
      // lock.
      tab = std::exchange(pendingTab_, -1);
      preview = preview_;
    }
    preview(tab);
  }
}

bool TaskRunner::WaitForIdle(int msecs) { return pool_.waitForDone(msecs); }

}  // namespace velnor
