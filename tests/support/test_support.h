// Shared test helpers: recorded notices, a fresh temporary folder, a counting icon provider.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/file_list.h"
#include "core/notices.h"
#include "core/workspace.h"

namespace velnor::test {

struct Notice {
  std::string kind;  // "balloon", "hide", "popup", "message"
  std::string title;
  std::string text;
};

class RecordingNotices : public Notices {
 public:
  void TrayBalloon(const std::string& title, const std::string& text, BalloonIcon) override;
  void HideTrayBalloon() override;
  void ShowTipsPopup(const std::string& title, const std::string& text, const std::string&,
                     std::function<void()>) override;
  MessageAnswer ShowMessageBox(const std::string& text, MessageStyle style,
                               const std::string& title) override;

  std::vector<Notice> Taken();
  bool Has(const std::string& kind, const std::string& title);
  MessageAnswer answer = MessageAnswer::Ok;

 private:
  std::mutex mutex_;
  std::vector<Notice> notices_;
};

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::string& path() const { return path_; }  // internal text, no trailing separator
  // Creates a file (and its folders) with the given content; returns its full path.
  std::string File(const std::string& relative, const std::string& content = {}) const;
  std::string Folder(const std::string& relative) const;

 private:
  std::string path_;
};

// A workspace with recorded notices and the settings folder set to a temporary folder.
struct TestWorkspace {
  TestWorkspace();
  RecordingNotices notices;
  TempDir config;
  Workspace ws;
};

std::string ReadFile(const std::string& path);

// Whether undo would put anything back: the journal holds renames or changes of a run.
bool HasUndo(const Workspace& ws);

// Renames rows (by index) to new names as one execute run does, journalled: undo finds them.
// True when every one was renamed.
bool RenameAsARun(Workspace& ws, const std::vector<std::pair<int, std::string>>& renames);

}  // namespace velnor::test
