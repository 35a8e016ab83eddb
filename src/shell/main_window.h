// The main window: the directory tree, the splitter, the control strip, the ControlPanel, the
// file list, the toolbar and the status bar with its progress bar, the reading and run panels.
// It only wires widgets to the core; the work runs on workers through TaskRunner.
#pragma once

#include <QMainWindow>
#include <QTimer>

#include <array>
#include <memory>

#include "core/file_operations.h"
#include "core/workspace.h"
#include "shell/main_menus.h"
#include "shell/tabs/tab_builder.h"

class QLabel;
class QProgressBar;

namespace velnor {

class ControlPanel;
class ControlStrip;
class DirectoryTree;
class FileListModel;
class FileListView;
class PanelBinder;
class TaskPanel;
class TaskRunner;
class WindowNotices;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  Workspace& workspace() { return *ws_; }
  WindowNotices& notices() { return *notices_; }
  TaskRunner& runner() { return *runner_; }
  FileListModel& model() { return *model_; }

  // The commands of the menus and the toolbar.
  void RunCommand(Command command, int data);
  // Reads a folder into the list (the tree's current folder when empty).
  void ReadFolder(const QString& folder = {});
  // `velnor PATH`: shows the path's folder in the tree and reads it.
  void OpenCommandLinePath(const QString& path);
  // Drops files and folders onto the list as one drop.
  void DropPaths(const std::vector<std::string>& paths);

  void PanelButtonClicked(int tab, bool down);
  void SelectPanelTab(int tab, bool select);
  void SplitterMoved(int x);
  void LayoutMainWindow();
  void ToggleInstantPreview();
  void FitColumns();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWidgets();
  void ApplyMenuCheck(const QString& name, bool on);
  void ApplyColumns();
  void UpdateProgress();
  void OptionChanged(int tab);
  void StartFileOperation(FileOperationKind kind);
  void CopyRowInformation(int choice);

  std::unique_ptr<WindowNotices> ownedNotices_;
  WindowNotices* notices_ = nullptr;
  std::unique_ptr<Workspace> ws_;
  TaskRunner* runner_ = nullptr;
  PanelBinder* binder_ = nullptr;
  std::unique_ptr<TabContext> tabContext_;
  FileListModel* model_ = nullptr;

  QWidget* area_ = nullptr;
  DirectoryTree* tree_ = nullptr;
  QWidget* splitter_ = nullptr;
  ControlStrip* strip_ = nullptr;
  ControlPanel* panel_ = nullptr;
  FileListView* view_ = nullptr;
  TaskPanel* readPanel_ = nullptr;
  TaskPanel* runPanel_ = nullptr;
  MainMenus menus_;
  std::array<QLabel*, 4> statusParts_{};
  QProgressBar* progress_ = nullptr;
  QTimer progressTimer_;

  int treeWidth_ = 220;
  bool showingPanel_ = false;
  int splitterDragX_ = -1;
};

}  // namespace velnor
