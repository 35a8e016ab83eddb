// Runs the window's long work on worker threads so the window never waits: runs, fillings,
// drops, undo. Instant previews run one at a time: a request while one runs is kept (only the
// newest) and runs after it, so the list never shows names of older settings.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <functional>
#include <mutex>

namespace velnor {

class TaskRunner : public QObject {
  Q_OBJECT

 public:
  explicit TaskRunner(QObject* parent = nullptr);
  ~TaskRunner() override;

  void Start(std::function<void()> work);
  // `preview(tab)` runs on a worker; at most one at a time, the newest request last.
  void RequestPreview(int tab, std::function<void(int)> preview);
  // Waits until every started work item has ended (tests and closing), at most `msecs` when
  // given; false when work is still running then.
  bool WaitForIdle(int msecs = -1);

 private:
  void RunPreviews();

  QThreadPool pool_;
  std::mutex mutex_;
  bool previewRunning_ = false;
  int pendingTab_ = -1;
  std::function<void(int)> preview_;
};

}  // namespace velnor
