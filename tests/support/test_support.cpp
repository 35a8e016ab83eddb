/*
 * Implements the shared test helpers. RecordingNotices appends each notice to a list under a
 * mutex, so it may be called from several threads, and answers every message box with its answer
 * field. TempDir makes its folder with mkdtemp and, on destruction, grants the owner full rights
 * before removing everything. RenameAsARun turns row indexes into a rename plan and runs it
 * journalled. Loading this file also installs a handler that fails the running test when a control
 * name is unknown.
 */
#include "support/test_support.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/panel_state.h"
#include "core/rename_run.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace velnor::test {
namespace {

// A control name no control bears is a fault of the program: every test that reads or writes
// one fails.
const bool kUnknownNamesFail = [] {
  // Runs once, during static initialisation of this file, so the handler is in place before any
  // test starts.
  PanelState::SetUnknownNameHandler([](std::string_view name) {
    ADD_FAILURE() << "no control is named " << GbToUtf8(name);
  });
  return true;
}();

}  // namespace

void RecordingNotices::TrayBalloon(const std::string& title, const std::string& text,
                                   BalloonIcon) {
  std::lock_guard lock(mutex_);
  notices_.push_back({"balloon", title, text});
}

void RecordingNotices::HideTrayBalloon() {
  std::lock_guard lock(mutex_);
  notices_.push_back({"hide", {}, {}});
}

void RecordingNotices::ShowTipsPopup(const std::string& title, const std::string& text,
                                     const std::string&, std::function<void()>) {
  std::lock_guard lock(mutex_);
  notices_.push_back({"popup", title, text});
}

MessageAnswer RecordingNotices::ShowMessageBox(const std::string& text, MessageStyle,
                                               const std::string& title) {
  std::lock_guard lock(mutex_);
  notices_.push_back({"message", title, text});
  // The answer is read at each call, so a test may change it between questions.
  return answer;
}

std::vector<Notice> RecordingNotices::Taken() {
  std::lock_guard lock(mutex_);
  // Taken empties the list, so a later call returns only newer notices; Has leaves the list as it
  // is.
  return std::exchange(notices_, {});
}

bool RecordingNotices::Has(const std::string& kind, const std::string& title) {
  std::lock_guard lock(mutex_);
  for (const Notice& n : notices_)
    if (n.kind == kind && n.title == title) return true;
  return false;
}

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "velnor-test-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = FromDiskPath(tmpl);
}

TempDir::~TempDir() {
  std::error_code ec;
  // Read-only files left by tests must not stop the clean-up. Links are passed over: the mode
  // change would follow them to their targets (a link to /dev/zero made it executable).
  for (auto& e : std::filesystem::recursive_directory_iterator(ToDiskPath(path_), ec)) {
    if (e.is_symlink(ec)) continue;
    // Adds owner read, write and execute to the existing bits; errors land in ec and are ignored,
    // so the destructor never throws.
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
  }
  std::filesystem::remove_all(ToDiskPath(path_), ec);
}

std::string TempDir::File(const std::string& relative, const std::string& content) const {
  std::string full = path_ + "/" + relative;
  std::filesystem::create_directories(std::filesystem::path(ToDiskPath(full)).parent_path());
  // EXPECT rather than ASSERT: a failed write is recorded and the path is still returned.
  EXPECT_TRUE(WriteFileReplacing(full, content));
  return full;
}

std::string TempDir::Folder(const std::string& relative) const {
  std::string full = path_ + "/" + relative;
  std::filesystem::create_directories(ToDiskPath(full));
  return full;
}

TestWorkspace::TestWorkspace() : ws(notices) { ws.configFolder = config.path(); }

bool HasUndo(const Workspace& ws) {
  const std::string folder = ws.JournalFolder();
  return !JournalUndoPlan(folder).empty() || !JournalUndoChanges(folder).empty();
}

bool RenameAsARun(Workspace& ws, const std::vector<std::pair<int, std::string>>& renames) {
  std::vector<FileRow> rows(renames.size());
  RenamePlan plan;
  for (std::size_t i = 0; i < renames.size(); ++i) {
    // Each row is copied before any rename runs, so the plan carries the folder, name and identity
    // as they were.
    rows[i] = ws.list.Row(renames[i].first);
    plan.push_back({ws.list.IdOfRow(renames[i].first), rows[i].cells[kColFolder],
                    rows[i].cells[kColName], renames[i].second, rows[i].identity});
  }
  std::vector<RenameResult> results = RenameRowsInOrder(ws, plan, JournalKind::Run);
  // An empty list of renames counts as all done.
  return std::all_of(results.begin(), results.end(),
                     [](RenameResult r) { return r == RenameResult::Done; });
}

std::string ReadFile(const std::string& path) {
  std::string out;
  ReadWholeFile(path, out);
  return out;
}

}  // namespace velnor::test
