#include "shell/main_window.h"

#include "shell/window_thread.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QTabWidget>
#include <QUrl>
#include <QToolBar>

#include "core/file_operations.h"
#include "core/list_commands.h"
#include "input/drop.h"
#include "input/fill_list.h"
#include "platform/desktop_menu.h"
#include "platform/fs.h"
#include "platform/shell.h"
#include "rules/engine.h"
#include "rules/undo.h"
#include "services/system_actions.h"
#include "shell/about_window.h"
#include "shell/app_icon.h"
#include "shell/balloon.h"
#include "shell/companion_window.h"
#include "shell/content_preview_runner.h"
#include "shell/control_panel.h"
#include "shell/directory_tree.h"
#include "shell/donation_window.h"
#include "shell/export_settings_window.h"
#include "shell/file_list_model.h"
#include "shell/file_list_view.h"
#include "shell/find_window.h"
#include "shell/menu_styles.h"
#include "shell/meta_variable_assistant.h"
#include "shell/panel_binder.h"
#include "shell/print_settings_window.h"
#include "shell/qt_text.h"
#include "shell/site_links.h"
#include "shell/sounds.h"
#include "shell/task_panel.h"
#include "shell/task_runner.h"
#include "shell/tray_icon.h"
#include "shell/update_checker.h"
#include "rules/map_rule.h"
#include "services/preset_chains.h"
#include "shell/preset_menu.h"
#include "shell/undo_history_window.h"
#include "shell/window_notices.h"

namespace velnor {
namespace {

constexpr int kSplitterWidth = 4;
const QString kInstantPreview = QStringLiteral("实时预览更名效果(前20条)");

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), settings_(ConfigFolder()) {
  setWindowTitle(QStringLiteral("批量更名Velnor ") + ToQ(std::string(kRunningVersion)));
  setWindowIcon(AppIcon());
  notices_ = new WindowNotices(this);
  ws_ = std::make_unique<Workspace>(*notices_);
  ws_->configFolder = ConfigFolder();
  // The menu items start as the settings file left them; building the widgets applies them.
  RestoreMenuOptions(settings_, ws_->panel);
  runner_ = new TaskRunner(this);
  binder_ = new PanelBinder(ws_->panel, this);
  tabContext_ = std::make_unique<TabContext>(TabContext{*ws_});
  BuildWidgets();

  ws_->readTreeFolder = [this] { PostToWindow(this, [this] { ReadFolder(); }); };
  // Columns are fitted after runs and previews when "自动调节" is ticked.
  ws_->taskFinished = [this](FinishedTask task) {
    if (task == FinishedTask::Run || task == FinishedTask::InstantPreview)
      PostToWindow(this, [this] {
        if (ws_->panel.Flag("自动调节")) FitColumns();
      });
  };
  ws_->status.SetListener([this](const std::string& text) {
    PostToWindow(this, [this, q = ToQ(text)] {
      QString line = q;
      line.replace(QStringLiteral("\r\n"), QStringLiteral("  "));
      statusParts_[3]->setText(line);
      statusParts_[3]->setToolTip(QString(q).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    });
  });
  connect(&progressTimer_, &QTimer::timeout, this, &MainWindow::UpdateProgress);
  progressTimer_.start(100);
  // The usual size, smaller where the screen is.
  QSize size(1100, 720);
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
  resize(size);

  // The saved folder is only shown in the tree, never read at start.
  tree_->ShowFolder(ToQ(settings_.Read("目录树", "最后目录", FromQ(QDir::homePath()))));
  ApplyMenuStyle(ReadMenuStyle(settings_));
  // The tips popup and the silent update check come a while after start, off its path.
  updates_ = new UpdateChecker(*notices_, this);
  for (QAction* item : menus_.info->actions())
    if (item->text().contains(QStringLiteral("检查是否有新版发布")))
      connect(updates_, &UpdateChecker::runningChanged, item,
              [item](bool running) { item->setEnabled(!running); });
  startupTimer_.setSingleShot(true);
  connect(&startupTimer_, &QTimer::timeout, this, [this] {
    notices_->EnsurePopup();
    updates_->Check(false);
  });
  startupTimer_.start(10000);
}

void MainWindow::Start(const QStringList& args) {
  RestoreWindowRect();
  if (windowState() & Qt::WindowMaximized)
    showMaximized();
  else
    show();
  // Arguments split by the shell are joined back with a blank, so an unquoted path with blanks
  // still names its file.
  const QString path = args.join(QLatin1Char(' '));
  QTimer::singleShot(0, this, [this, path] { FinishStartup(path); });
}

void MainWindow::RestoreWindowRect() {
  // Ctrl held at start keeps the designed placement.
  if (QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier) return;
  const std::optional<WindowPlacement> p = ReadWindowPlacement(settings_);
  if (!p) return;
  if (p->maximised) {
    setWindowState(windowState() | Qt::WindowMaximized);
    return;
  }
  // A placement no screen shows (or of no size) would open an invisible window.
  const QRect rect(p->left, p->top, p->width, p->height);
  bool onScreen = false;
  for (QScreen* screen : QGuiApplication::screens())
    onScreen = onScreen || screen->availableGeometry().intersects(rect);
  if (p->width <= 0 || p->height <= 0 || !onScreen) return;
  setGeometry(rect);
}

void MainWindow::FinishStartup(const QString& commandLinePath) {
  // A run cut off by a crash is finished or put back before anything else touches the files.
  RecoverUnfinishedRun(*ws_);
  if (!tray_) {
    tray_ = new TrayIcon(this, menus_.info, *notices_);
    tray_->Add();
  }
  const std::string now = FromQ(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
  notices_->TrayBalloon("已经就绪",
                        "程序已处于就绪状态。您可开始更名之旅啦！\r\nVelnor工作室 " + now,
                        BalloonIcon::Information);
  if (!commandLinePath.isEmpty()) OpenCommandLinePath(commandLinePath);
}

MainWindow::~MainWindow() {
  // A worker may wait for an answer from this thread, which will not ask it now: questions are
  // answered "cancel" from here on, and those already asked are answered while waiting.
  notices_->Close();
  ws_->task.RequestStop();
  while (!runner_->WaitForIdle(10)) QCoreApplication::sendPostedEvents(notices_, QEvent::MetaCall);
  ws_->status.SetListener(nullptr);
  // These follow the workspace, which goes before the window's children do.
  delete contentPreview_;
  delete view_;
  delete model_;
  delete binder_;
}

void MainWindow::BuildWidgets() {
  menus_ = BuildMainMenus(menuBar(), this, *binder_,
                          [this](Command c, int d) { RunCommand(c, d); });
  addToolBar(Qt::TopToolBarArea, menus_.toolbar);
  // A rule set loaded opens its tab with its values, and the instant preview runs.
  presets_ = new PresetMenu(
      menuBar(), this, *ws_,
      [this](int tab) {
        PanelButtonClicked(tab, true);
        runner_->RequestPreview(tab, [ws = ws_.get()](int t) { RunInstantPreview(*ws, t); });
      },
      [this](bool execute, const std::string& path) {
        runner_->Start([this, execute, path] {
          std::string why;
          if (!RunNameMap(*ws_, execute ? RunMode::Execute : RunMode::Preview, path, &why))
            ws_->notices.TrayBalloon("对照表", why, BalloonIcon::Warning);
          if (execute) PostToWindow(this, [this] { tree_->RefreshFolders(); });
        });
      },
      [this](bool execute, const std::vector<std::string>& names) {
        runner_->Start([this, execute, names] {
          std::string why;
          if (!RunPresetChain(*ws_, execute ? RunMode::Execute : RunMode::Preview, names, &why))
            ws_->notices.TrayBalloon("方案链", why, BalloonIcon::Warning);
          if (execute) PostToWindow(this, [this] { tree_->RefreshFolders(); });
        });
      });

  area_ = new QWidget(this);
  area_->setObjectName(QStringLiteral("主区域"));
  setCentralWidget(area_);
  area_->installEventFilter(this);

  tree_ = new DirectoryTree(area_);
  connect(tree_, &DirectoryTree::readRequested, this, [this](const QString& f) { ReadFolder(f); });

  splitter_ = new QWidget(area_);
  splitter_->setObjectName(QStringLiteral("分隔条"));
  splitter_->setCursor(Qt::SplitHCursor);
  splitter_->installEventFilter(this);

  strip_ = new ControlStrip(area_);
  connect(strip_, &ControlStrip::panelButtonClicked, this, &MainWindow::PanelButtonClicked);
  connect(strip_, &ControlStrip::previewToggled, this, [this] { ToggleInstantPreview(); });

  panel_ = new ControlPanel(*tabContext_, area_);
  for (int tab = 0; tab < 16; ++tab) binder_->Bind(panel_->group(tab), tab);
  InstallMetaVariableAssistant(panel_);
  connect(binder_, &PanelBinder::optionChanged, this, [this](int tab) { OptionChanged(tab); });
  connect(binder_, &PanelBinder::menuChanged, this, &MainWindow::ApplyMenuCheck);
  // Each option is kept the moment the user changes it.
  connect(binder_, &PanelBinder::menuChanged, this,
          [this](const QString& name) { SaveMenuOption(settings_, ws_->panel, FromQ(name)); });
  connect(panel_, &ControlPanel::tabChosen, this, [this](int tab) {
    ws_->activeTab.store(tab);
    if (panel_->isVisible()) strip_->SetDown(tab);
    LayoutMainWindow();
    // The preview column shows the chosen rule's names, or none.
    runner_->RequestPreview(tab, [ws = ws_.get()](int t) { RunInstantPreview(*ws, t); });
  });

  model_ = new FileListModel(ws_->list, this);
  model_->SetConflictSource(&ws_->conflicts);
  view_ = new FileListView(model_, area_);
  connect(model_, &FileListModel::nameEdited, this, &MainWindow::RenameInPlace);
  connect(view_->horizontalHeader(), &QHeaderView::sectionClicked, this, &MainWindow::SortByColumn);
  connect(view_, &FileListView::pathsDropped, this, &MainWindow::DropPaths);
  connect(view_, &FileListView::openRequested, this, [this] { StartFileOperation(FileOperationKind::Open); });
  connect(view_, &FileListView::deleteRequested, this,
          [this] { StartFileOperation(FileOperationKind::Delete); });
  connect(view_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
    if (view_->indexAt(p).isValid()) menus_.main->popup(view_->viewport()->mapToGlobal(p));
  });

  readPanel_ = new TaskPanel(QStringLiteral("读入"), QStringLiteral("正在读入文件列表..."), area_);
  runPanel_ = new TaskPanel(QStringLiteral("更名"), QStringLiteral("正在执行更名任务..."), area_);
  for (TaskPanel* p : {readPanel_, runPanel_}) {
    connect(p, &TaskPanel::pauseToggled, this, [this](bool paused) { ws_->task.SetPaused(paused); });
    connect(p, &TaskPanel::stopClicked, this, [this] { ws_->task.RequestStop(); });
  }

  QStatusBar* bar = statusBar();
  bar->setObjectName(QStringLiteral("状态条"));
  bar->setSizeGripEnabled(true);
  static constexpr int kStretch[] = {1, 1, 1, 3};
  for (int i = 0; i < 4; ++i) {
    statusParts_[i] = new QLabel(bar);
    statusParts_[i]->setObjectName(QStringLiteral("状态条_部分%1").arg(i));
    statusParts_[i]->setMinimumWidth(60);
    bar->addPermanentWidget(statusParts_[i], kStretch[i]);
  }
  statusParts_[0]->setText(QStringLiteral("批量更名Velnor"));
  progress_ = new QProgressBar(bar);
  progress_->setObjectName(QStringLiteral("进度条"));
  progress_->setTextVisible(true);
  progress_->hide();

  contentPreview_ = new ContentPreview(*ws_, this, {statusParts_[0], statusParts_[1], statusParts_[2]});
  connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this](const QModelIndex& c) { contentPreview_->PreviewCurrentRow(c.isValid() ? c.row() : -1); });

  // The menu items' states at start: toolbar, status bar, columns, input mode, preview button.
  for (auto it = menus_.checks.begin(); it != menus_.checks.end(); ++it)
    ApplyMenuCheck(it.key(), it.value()->isChecked());
}

void MainWindow::ApplyMenuCheck(const QString& name, bool on) {
  if (name == QStringLiteral("显示上方工具条")) {
    menus_.toolbar->setVisible(on);
  } else if (name == QStringLiteral("显示下方状态条")) {
    statusBar()->setVisible(on);
  } else if (name == QStringLiteral("保持程序位于最前端")) {
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown) show();
  } else if (name.startsWith(QStringLiteral("预览")) && contentPreview_) {
    contentPreview_->PreviewCurrentRow(view_->currentIndex().row());
  } else if (name == QStringLiteral("禁止播放")) {
    Sounds::Instance().SetMusic(!on);
  } else if (name == QStringLiteral("单击输入(默认是双击输入)")) {
    tree_->SetSingleClickReads(on);
  } else if (name == kInstantPreview) {
    strip_->previewButton()->setChecked(on);
    const int tab = ws_->activeTab.load();
    if (on && tab != kTabFilter) OptionChanged(tab);
  } else {
    for (const char* item : kColumnMenuItems)
      if (name == ToQ(item)) ApplyColumns();
  }
  LayoutMainWindow();
}

void MainWindow::ApplyMenuStyle(int style) {
  if (style < 1 || style > 6) style = 1;
  menuStyle_ = style;
  velnor::ApplyMenuStyle(menuBar(), style);
  if (style - 1 < static_cast<int>(menus_.styles.size())) menus_.styles[style - 1]->setChecked(true);
  SaveMenuStyle(settings_, style);
}

void MainWindow::ApplyColumns() {
  const ColumnsShown shown = ws_->panel.Columns();
  for (int c = 1; c < kColumnCount; ++c) view_->ShowColumn(c, shown[c]);
}

void MainWindow::FitColumns() {
  if (ws_->list.RowCount() == 0 || !ws_->panel.Flag("自动调节")) return;
  ApplyColumns();
  const ColumnsShown shown = ws_->panel.Columns();
  QHeaderView* header = view_->horizontalHeader();
  // Each column as wide as the widest of its header and the cells of the rows about the screen,
  // in pixels of the view's font (Qt measures a bounded number of rows, however long the list).
  for (int c = 0; c < kColumnCount; ++c) {
    if (!shown[c]) continue;
    // The header's own hint leaves no room for the sort marker's margin.
    const int headerWidth =
        header->sectionSizeHint(c) + header->fontMetrics().horizontalAdvance(u'↓');
    view_->FitColumn(c, headerWidth);
  }
}

void MainWindow::SortByColumn(int column) {
  if (ws_->list.RowCount() == 0 || column < 0 || column >= kColumnCount) return;
  model_->SetSortMarker(column, sortDirection_ ? QStringLiteral("↑") : QStringLiteral("↓"));
  sortDirection_ = !sortDirection_;
  // 100,000 rows take longer to order than the window may stand still: a worker orders them,
  // the view follows when they are.
  runner_->Start([this, ws = ws_.get(), column, ascending = sortDirection_] {
    velnor::SortByColumn(ws->list, column, ascending);
    PostToWindow(this, [this] {
      model_->Sync();
      FitColumns();
    });
  });
}

UndoHistoryWindow* MainWindow::undoHistoryWindow() {
  if (!history_) {
    history_ = new UndoHistoryWindow(this, *ws_, *runner_);
    // Folders the undo renamed show under their old names again.
    connect(history_, &UndoHistoryWindow::undone, this, [this] { tree_->RefreshFolders(); });
  }
  return history_;
}

void MainWindow::ShowUndoHistory() {
  UndoHistoryWindow* w = undoHistoryWindow();
  w->Refresh();
  w->show();
  w->raise();
}

FindWindow* MainWindow::findWindow() {
  if (!find_) {
    find_ = new FindWindow(this);
    connect(find_, &FindWindow::findRequested, this, &MainWindow::Find);
  }
  return find_;
}

void MainWindow::Find() {
  FindWindow* w = findWindow();
  runner_->Start([this, ws = ws_.get(), options = w->Options(), last = w->lastFoundRow()] {
    const int found = FindListRow(*ws, options, last);
    PostToWindow(this, [this, found] {
      find_->SetLastFoundRow(found);
      if (found > 0) view_->HighlightRow(found - 1);
    });
  });
}

void MainWindow::FindNext() {
  FindWindow* w = findWindow();
  if (w->lastFoundRow() == 0 || w->Options().text.empty())
    w->setVisible(!w->isVisible());
  else
    Find();
}

void MainWindow::RenameInPlace(int row, const QString& name) {
  if (std::string failure = RenameRowInPlace(*ws_, row, FromQ(name)); !failure.empty())
    notices_->TrayBalloon("更名失败", failure, BalloonIcon::Warning);
}

void MainWindow::CopyRowInformation(int choice) {
  runner_->Start([this, ws = ws_.get(), choice] {
    QString text = ToQLines(RowInformationText(ws->list, choice));
    PostToWindow(this, [text] { QApplication::clipboard()->setText(text); });
  });
}

void MainWindow::ToggleInstantPreview() {
  // The menu item holds the state; the button follows it.
  QAction* item = menus_.checks.value(kInstantPreview);
  if (item) item->toggle();
}

void MainWindow::OptionChanged(int tab) {
  if (tab < kTabIncrement || tab > kTabPath) return;
  runner_->RequestPreview(tab, [ws = ws_.get()](int t) { RunInstantPreview(*ws, t); });
}

void MainWindow::PanelButtonClicked(int tab, bool down) {
  // A box of the panel that goes out of sight would hand the caret on to the next widget in
  // the Tab order, the list, which would pick its first row and preview it: the caret stays
  // with the button the user pressed.
  if (QWidget* focus = QApplication::focusWidget(); focus && panel_->isAncestorOf(focus))
    strip_->button(tab)->setFocus(Qt::OtherFocusReason);
  if (!down) {
    panel_->hide();
    LayoutMainWindow();
    return;
  }
  strip_->SetDown(tab);
  SelectPanelTab(tab, true);
  showingPanel_ = true;
  LayoutMainWindow();
  panel_->show();
  panel_->raise();
}

void MainWindow::SelectPanelTab(int tab, bool select) {
  panel_->SelectPanelTab(tab, select);
  ws_->activeTab.store(panel_->tabs()->currentIndex());
}

void MainWindow::SplitterMoved(int x) {
  treeWidth_ = std::clamp(x, 0, std::max(0, area_->width() - 200));
  LayoutMainWindow();
}

void MainWindow::LayoutMainWindow() {
  if (!area_) return;
  const int w = area_->width(), h = area_->height();
  const int top = 0;  // the toolbar and the status bar are outside the client area here
  tree_->setGeometry(0, top, treeWidth_, h);
  splitter_->setGeometry(treeWidth_, top, kSplitterWidth, h);
  const int left = treeWidth_ + kSplitterWidth;
  const int stripHeight = strip_->heightForWidth(w - left);
  strip_->setGeometry(left, top, w - left, stripHeight);
  int base = top;
  if (panel_->isVisible() || showingPanel_) {
    // The list keeps a few rows in sight below the panel.
    panel_->FitInto(w - left, std::max(60, h - stripHeight - 4 * view_->verticalHeader()->defaultSectionSize() - 30));
    panel_->move(left, top + stripHeight);
    base += panel_->height();
  }
  const int listTop = base + stripHeight;
  view_->setGeometry(left, listTop, w - left, std::max(0, h - listTop));
  for (TaskPanel* p : {readPanel_, runPanel_}) {
    p->adjustSize();
    p->move(view_->width() / 2 + left - p->width() / 2,
            view_->height() / 2 + listTop - p->height() / 2 - 10);
  }
  progress_->setGeometry(statusParts_[3]->geometry());
  notices_->balloon()->Place();
  showingPanel_ = false;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == area_ && event->type() == QEvent::Resize) {
    LayoutMainWindow();
  } else if (watched == splitter_) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    switch (event->type()) {
      case QEvent::MouseButtonPress:
        splitterDragX_ = static_cast<int>(mouse->position().x());
        return true;
      case QEvent::MouseMove:
        if (splitterDragX_ >= 0)
          SplitterMoved(splitter_->x() + static_cast<int>(mouse->position().x()) - splitterDragX_);
        return true;
      case QEvent::MouseButtonRelease:
        splitterDragX_ = -1;
        return true;
      default:
        break;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

void MainWindow::UpdateProgress() {
  const TaskKind kind = ws_->task.Active();
  const bool running = kind == TaskKind::Filling || kind == TaskKind::Run;
  readPanel_->setVisible(kind == TaskKind::Filling);
  runPanel_->setVisible(kind == TaskKind::Run);
  if (running) {
    progress_->setGeometry(statusParts_[3]->geometry());
    progress_->setMaximum(std::max(1, ws_->task.progressMaximum()));
    progress_->setValue(std::min(ws_->task.progress(), progress_->maximum()));
    progress_->raise();
  } else {
    // A finished task leaves its pause button up for the next one.
    for (TaskPanel* p : {readPanel_, runPanel_}) {
      QSignalBlocker block(p->pauseButton());
      p->pauseButton()->setChecked(false);
    }
  }
  progress_->setVisible(running);
}

void MainWindow::ReadFolder(const QString& folder) {
  const QString path = folder.isEmpty() ? tree_->CurrentFolder() : folder;
  if (path.isEmpty()) return;
  runner_->Start([ws = ws_.get(), p = FromQ(path)] { ReadTreeFolder(*ws, p); });
}

void MainWindow::OpenCommandLinePath(const QString& path) {
  const std::string folder = CommandLineFolder(FromQ(path));
  if (folder.empty()) return;
  tree_->ShowFolder(ToQ(folder));
  ReadFolder(ToQ(folder));
}

void MainWindow::DropPaths(const std::vector<std::string>& paths) {
  runner_->Start([ws = ws_.get(), paths] { DropItems(*ws, paths); });
}

void MainWindow::StartFileOperation(FileOperationKind kind) {
  FileOperationDialogs dialogs;
  // The dialogs are the window's: a worker asks for them and waits for the answer.
  dialogs.chooseFolder = [this](const std::string& title, const std::string& start) {
    return FromQ(notices_->AskOnWindow<QString>(
        [&] { return QFileDialog::getExistingDirectory(this, ToQ(title), ToQ(start)); }, {}));
  };
  // The list keeps still while its files are worked on.
  view_->setEnabled(false);
  runner_->Start([this, ws = ws_.get(), kind, dialogs, calls = desktop_] {
    DesktopShell shell(calls);
    RunFileOperation(*ws, kind, dialogs, shell);
    PostToWindow(this, [this, kind] {
      view_->setEnabled(true);
      // Folders moved, copied or deleted show in the tree as they are now.
      if (kind == FileOperationKind::Move || kind == FileOperationKind::Copy ||
          kind == FileOperationKind::Delete)
        tree_->RefreshFolders();
    });
  });
}

void MainWindow::ShowCompanion(QWidget* window) { velnor::ShowCompanion(window, this); }

bool MainWindow::OpenWebPage(const QString& url) {
  if (QDesktopServices::openUrl(QUrl(url))) return true;
  // No browser answered: the user is told, and given the address to open by hand.
  notices_->TrayBalloon("无法打开网页", "没有能打开网页的浏览器，请手动打开：" + FromQ(url),
                        BalloonIcon::Warning);
  return false;
}

void MainWindow::RunCommand(Command command, int data) {
  Workspace& ws = *ws_;
  switch (command) {
    // Folders an execute or an undo renamed show under their new names: the tree reads the
    // folders it shows once, after the run, not at every rename (a preview renames nothing).
    case Command::Execute:
      runner_->Start([this, &ws] {
        RunRules(ws, RunMode::Execute);
        PostToWindow(this, [this] { tree_->RefreshFolders(); });
      });
      break;
    case Command::Preview:
      runner_->Start([&ws] { RunRules(ws, RunMode::Preview); });
      break;
    case Command::Undo:
      runner_->Start([this, &ws] {
        Undo(ws);
        PostToWindow(this, [this] { tree_->RefreshFolders(); });
      });
      break;
    case Command::UndoHistory:
      ShowUndoHistory();
      break;
    case Command::ReadFolder:
      ReadFolder();
      break;
    case Command::CheckAll:
      ws.list.SetAllChecks(1);
      break;
    case Command::UncheckAll:
      ws.list.SetAllChecks(-1);
      break;
    case Command::InvertChecks:
      ws.list.SetAllChecks(0);
      break;
    case Command::Move:
      StartFileOperation(FileOperationKind::Move);
      break;
    case Command::Copy:
      StartFileOperation(FileOperationKind::Copy);
      break;
    case Command::Delete:
      StartFileOperation(FileOperationKind::Delete);
      break;
    case Command::Shortcut:
      StartFileOperation(FileOperationKind::Shortcut);
      break;
    case Command::Open:
      StartFileOperation(FileOperationKind::Open);
      break;
    case Command::Locate:
      StartFileOperation(FileOperationKind::Locate);
      break;
    case Command::LocateFolder:
      StartFileOperation(FileOperationKind::LocateFolder);
      break;
    case Command::SelectAll:
      view_->selectAll();
      break;
    case Command::SelectNone:
      view_->clearSelection();
      break;
    case Command::InvertSelection: {
      const int rows = model_->rowCount();
      if (rows > 0)
        view_->selectionModel()->select(
            QItemSelection(model_->index(0, 0), model_->index(rows - 1, kColumnCount - 1)),
            QItemSelectionModel::Toggle);
      break;
    }
    case Command::FitColumnsNow:
      FitColumns();
      break;
    case Command::CopyInfo:
      CopyRowInformation(data);
      break;
    case Command::FindWindow:
      if (findWindow()->isVisible())
        findWindow()->hide();
      else
        ShowCompanion(findWindow());
      break;
    case Command::FindNext:
      FindNext();
      break;
    case Command::ExportList:
      ExportListCommand(this, ws, *runner_);
      break;
    case Command::ExportSettings:
      ShowExportSettings(this, ws, *runner_);
      break;
    case Command::ImportList:
      ImportListCommand(this, ws, *runner_);
      break;
    case Command::SpecialFolder: {
      const QString folder = SpecialFolderPath(data);
      if (folder.isEmpty()) {
        const QAction* item = qobject_cast<QAction*>(sender());
        const QString name = item ? item->text() : QString();
        ws.notices.TrayBalloon("无法转到目录", "本系统没有与【" + FromQ(name) + "】对应的文件夹。",
                               BalloonIcon::Warning);
        break;
      }
      tree_->ShowFolder(folder);
      if (ws.panel.Flag("单击输入(默认是双击输入)")) ReadFolder(folder);
      break;
    }
    case Command::ExtractLyrics:
      contentPreview_->ExtractLyrics(view_->currentIndex().row());
      break;
    case Command::ClearListNow:
      ws.list.ClearFileList();
      // Counts and statistics of rows no longer listed no longer hold.
      ws.previewTab = -1;
      ws.status.Set({});
      statusParts_[0]->setText(QStringLiteral("批量更名Velnor"));
      statusParts_[1]->clear();
      statusParts_[2]->clear();
      break;
    case Command::MenuStyle:
      ApplyMenuStyle(data);
      break;
    case Command::About:
      if (!about_) {
        auto* about = new AboutWindow(this);
        about->setBlogUrl(QUrl(BlogUrl()));
        about_ = about;
      }
      ShowCompanion(about_);
      break;
    case Command::Donate:
      if (!donation_) donation_ = new DonationWindow(this);
      ShowCompanion(donation_);
      break;
    case Command::ReleasePage:
      OpenWebPage(ReleasePageUrl());
      break;
    case Command::StudioSite:
      OpenWebPage(StudioSiteUrl());
      break;
    case Command::SetStartPage:
      // Browsers keep their own start page here: open the page and say how to keep it.
      if (OpenWebPage(BlogUrl()))
        notices_->TrayBalloon("设为首页",
                              "已在浏览器中打开Velnor工作室官网，请在浏览器的设置中把它设为首页。谢谢支持！",
                              BalloonIcon::Information);
      break;
    case Command::AddContextMenu:
      AddContextMenuEntry(*notices_, CurrentProgramPath());
      break;
    case Command::RemoveContextMenu:
      RemoveContextMenuEntry(*notices_);
      break;
    case Command::PowerAction:
      if (data >= 1 && data <= 5)
        RunPowerAction(static_cast<PowerKind>(data),
                       QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier),
                       ws.panel.Flag("以上操作都不予询问"), *notices_, *power_);
      break;
    case Command::PowerNotes:
      ShowPowerNotes(*notices_);
      break;
    case Command::UpdateCheck:
      updates_->Check(true);
      break;
    case Command::PrintList:
      ShowPrintSettings(this, ws);
      break;
    case Command::Feedback:
      notices_->ShowTipsPopup(
          "欢迎反馈信息",
          "使用中遇到的任何问题、错误，或者对本软件的建议，都欢迎告诉我们！\r\n"
          "请写明您的系统、所做的操作和看到的提示，我们会尽快答复。\r\n\r\n"
          " >>> 点击进入发布页反馈",
          FromQ(ReleasePageUrl()), {});
      break;
    case Command::Donors:
      notices_->ShowTipsPopup("捐助者",
                              "衷心感谢每一位捐助本软件开发的朋友！\r\n"
                              "捐助者名单随每个新版本一同更新，愿意留名的朋友请在捐助时注明。",
                              {}, {});
      break;
    case Command::Exit:
      close();
      break;
    default:
      // Commands whose windows come later do nothing yet.
      break;
  }
}

bool MainWindow::ConfirmExit() {
  const bool busy = ws_->task.IsBusy(*notices_);
  if (ws_->panel.Flag("退出程序时询问") || busy) {
    notices_->TrayBalloon("关闭询问", "您可以单击菜单[增强功能]-[退出程序时询问]\r\n来决定下次关闭时是否询问。",
                          BalloonIcon::Information);
    std::string question = "您确定要退出程序吗？";
    if (busy) question += "（正在执行任务中...）";
    if (notices_->ShowMessageBox(question, {MessageButtons::YesNo, MessageIcon::Question}, "") ==
        MessageAnswer::No)
      return false;
  }
  // A running task stops at its next row, so no file is left half-written; a task that does
  // not stop within a few seconds is left to the process's end.
  ws_->task.RequestStop();
  runner_->WaitForIdle(5000);
  if (!isMinimized()) {
    WindowPlacement p;
    p.maximised = isMaximized();
    const QRect r = geometry();
    p.left = r.x(), p.top = r.y(), p.width = r.width(), p.height = r.height();
    SaveWindowPlacement(settings_, p);
    const QString folder = tree_->CurrentFolder();
    if (!folder.isEmpty()) settings_.Write("目录树", "最后目录", FromQ(folder));
  }
  if (tray_) tray_->Remove();
  return true;
}

void MainWindow::closeEvent(QCloseEvent* event) {
  if (!exitConfirmed_ && !ConfirmExit()) {
    event->ignore();
    return;
  }
  exitConfirmed_ = true;
  QMainWindow::closeEvent(event);
}

}  // namespace velnor
