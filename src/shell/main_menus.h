// The menu bar's four menus and the toolbar, built from one table of captions and commands.
// Check items are joined to PanelState by the binder; commands reach the window as a number.
#pragma once

#include <QHash>
#include <QObject>

#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QToolBar;

namespace velnor {

class PanelBinder;

enum class Command {
  None,
  Execute, Undo, UndoHistory, Preview, ReadFolder,
  CheckAll, UncheckAll, InvertChecks,
  Move, Copy, Delete, Shortcut, Open, Locate, LocateFolder,
  CopyInfo,  // the row information sub-items; the action's data is the choice 0 to 10
  SelectAll, SelectNone, InvertSelection,
  FitColumnsNow, FindWindow, FindNext,
  MenuStyle,      // data 1 to 6
  SpecialFolder,  // data 0 to 10
  ExtractLyrics, ClearListNow, AddContextMenu, RemoveContextMenu,
  ExportList, ExportSettings, ImportList, PrintList,
  PowerAction,  // data 1 to 5
  PowerNotes,
  About, ReleasePage, StudioSite, Feedback, UpdateCheck, SetStartPage, Donate, Donors,
  Exit,
};

struct MainMenus {
  QMenu* main = nullptr;  // "&1、主要操作", also the list's pop-up menu
  QMenu* info = nullptr;  // "&4、综合信息"
  QToolBar* toolbar = nullptr;
  QHash<QString, QAction*> checks;  // check items by their key (caption without "&N、")
  std::vector<QAction*> styles;     // the six colour-scheme items, scheme 1 first
};

// Builds the menus into `bar` and the toolbar; every action runs `run(command, data)`.
MainMenus BuildMainMenus(QMenuBar* bar, QObject* owner, PanelBinder& binder,
                         const std::function<void(Command, int)>& run);

// The folder on this system that the special-folder item `item` (in menu order) names: the
// first of its places that exists; empty when this system has none.
QString SpecialFolderPath(int item);

}  // namespace velnor
