// The window's export and import of the list: the file dialogs on the window thread, the file
// work on a worker, the user told by the balloons the work itself sends.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace velnor {

struct Workspace;
class TaskRunner;

// The save and open dialogs of the list files; an empty answer means cancelled. Tests put their
// own in place, as nobody can click a native dialog there.
struct ListFileDialogs {
  std::function<QString(QWidget* parent, const QString& title, const QString& filter)> saveFile;
  std::function<QString(QWidget* parent, const QString& title, const QString& filter)> openFile;
};

// The dialogs of the desktop.
ListFileDialogs SystemListFileDialogs();

// Dialog titles and the filter of the list files.
QString ExportDialogTitle();
QString ImportDialogTitle();
QString ListFileFilter();

// Asks for a file and writes the list to it with the export settings kept in the settings file.
// An empty list only says so, without a dialog.
void ExportListCommand(QWidget* window, Workspace& ws, TaskRunner& runner,
                       const ListFileDialogs& dialogs = SystemListFileDialogs());

// Asks for a list file and fills the list with the paths it holds.
void ImportListCommand(QWidget* window, Workspace& ws, TaskRunner& runner,
                       const ListFileDialogs& dialogs = SystemListFileDialogs());

}  // namespace velnor
