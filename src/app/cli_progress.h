// velnor-cli's progress line on stderr: while a reading or a run takes longer than a second, one
// line redrawn in place with the rows done of the total, the rate and the current name. Only
// for a terminal: output to a file or a pipe stays exactly what it would be without it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

#include "core/workspace.h"

namespace velnor {

class ProgressLine {
 public:
  // `enabled` false (stderr is no terminal) makes every call but WriteLine do nothing.
  // VELNOR_CLI_PROGRESS_AFTER_MS sets how long a task runs before the line shows (1000).
  ProgressLine(std::ostream& err, bool enabled);
  ~ProgressLine();

  // Watches the task counters from now until End; `what` names the task ("读入", "预览" …).
  void Begin(Workspace& ws, std::string what);
  void End();

  // Writes a whole line (UTF-8, with its line break) to stderr without tearing the progress
  // line: it is wiped first and redrawn on the next tick.
  void WriteLine(const std::string& line);

 private:
  void Watch();
  void DrawLocked();
  void WipeLocked();

  Workspace* ws_ = nullptr;
  std::ostream& err_;
  const bool enabled_;
  int delayMs_ = 1000;

  std::mutex mutex_;
  std::condition_variable wake_;
  std::thread watcher_;
  bool running_ = false;
  bool drawn_ = false;
  std::string what_;
  std::int64_t startMs_ = 0;
};

}  // namespace velnor
