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
#include "platform/power.h"
#include "services/settings.h"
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
class FindWindow;
class ContentPreview;
class TrayIcon;
class UpdateChecker;
class PanelBinder;
class TaskPanel;
class TaskRunner;
class UndoHistoryWindow;
class PresetMenu;
class WindowNotices;

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
  ~MainWindow() override;

  Workspace& workspace() { return *ws_; }
  WindowNotices& notices() { return *notices_; }
  TaskRunner& runner() { return *runner_; }
  PresetMenu& presets() { return *presets_; }
  FileListModel& model() { return *model_; }

  // Restores the saved placement, shows the window and finishes the start-up; `args` are the
  // command-line arguments (a path to read).
  void Start(const QStringList& args);
  SettingsFile& settings() { return settings_; }
  TrayIcon* trayIcon() const { return tray_; }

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
  // Fits the shown columns to their content or header, while "自动调节" is marked.
  void FitColumns();
  // A header click: the rows ordered by that column, the direction flipping at every click.
  void SortByColumn(int column);
  // "查找" of the find window, and find next (which opens the window when nothing was found).
  void Find();
  void FindNext();
  FindWindow* findWindow();
  // "撤销历史…", made on first use.
  UndoHistoryWindow* undoHistoryWindow();
  void ShowUndoHistory();
  // The desktop's handlers for opening and showing files (tests put in recorders).
  void SetDesktopCalls(DesktopCalls calls) { desktop_ = std::move(calls); }
  // What switches the machine off (tests put in a recorder).
  void SetPowerBackend(std::unique_ptr<PowerBackend> power) { power_ = std::move(power); }
  void RenameInPlace(int row, const QString& name);
  // Colours the menus with scheme 1 to 6 (others: 1), marks its item and keeps it.
  void ApplyMenuStyle(int style);
  int menuStyle() const { return menuStyle_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildWidgets();
  void RestoreWindowRect();
  void FinishStartup(const QString& commandLinePath);
  // The exit question and the saving of the placement; false when the user says no.
  bool ConfirmExit();
  void ApplyMenuCheck(const QString& name, bool on);
  void ApplyColumns();
  void UpdateProgress();
  void OptionChanged(int tab);
  void StartFileOperation(FileOperationKind kind);
  void CopyRowInformation(int choice);
  // Shows a window of the information menu (made once, kept while the program runs).
  void ShowCompanion(QWidget* window);
  // Opens a page in the browser; false (and the user told) when none opens it.
  bool OpenWebPage(const QString& url);

  WindowNotices* notices_ = nullptr;
  SettingsFile settings_;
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
  QTimer startupTimer_;
  TrayIcon* tray_ = nullptr;
  UpdateChecker* updates_ = nullptr;
  int menuStyle_ = 1;
  bool exitConfirmed_ = false;
  bool sortDirection_ = false;
  FindWindow* find_ = nullptr;
  UndoHistoryWindow* history_ = nullptr;
  PresetMenu* presets_ = nullptr;
  ContentPreview* contentPreview_ = nullptr;
  QWidget* about_ = nullptr;
  QWidget* donation_ = nullptr;
  DesktopCalls desktop_ = SystemDesktopCalls();
  std::unique_ptr<PowerBackend> power_ = std::make_unique<LogindPowerBackend>(SystemLogindCalls());

  int treeWidth_ = 220;
  bool showingPanel_ = false;
  int splitterDragX_ = -1;
};

}  // namespace velnor
