#include "shell/list_transfer.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include <string>

#include "core/workspace.h"
#include "input/import_export.h"
#include "shell/qt_text.h"
#include "shell/task_runner.h"

namespace velnor {
namespace {

// The folder of the last list file chosen, where the next dialog opens (window thread only).
QString& LastListFolder() {
  static QString folder = QDir::homePath();
  return folder;
}

QString AskListFile(QWidget* parent, const QString& title, const QString& filter, bool save) {
  QFileDialog dialog(parent, title, LastListFolder(), filter);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  // A name typed without an extension still becomes a text file the filter shows again.
  if (save) dialog.setDefaultSuffix(QStringLiteral("txt"));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  const QString file = dialog.selectedFiles().constFirst();
  LastListFolder() = QFileInfo(file).absolutePath();
  return file;
}

}  // namespace

QString ExportDialogTitle() { return QStringLiteral("导出列表到文本文件"); }
QString ImportDialogTitle() { return QStringLiteral("导入文本文件到列表"); }
QString ListFileFilter() { return QStringLiteral("文本文件(*.txt *.ini *.inf)"); }

ListFileDialogs SystemListFileDialogs() {
  ListFileDialogs dialogs;
  dialogs.saveFile = [](QWidget* parent, const QString& title, const QString& filter) {
    return AskListFile(parent, title, filter, true);
  };
  dialogs.openFile = [](QWidget* parent, const QString& title, const QString& filter) {
    return AskListFile(parent, title, filter, false);
  };
  return dialogs;
}

void ExportListCommand(QWidget* window, Workspace& ws, TaskRunner& runner,
                       const ListFileDialogs& dialogs) {
  // With nothing to write no dialog is shown; the export itself tells the user so.
  if (ws.list.RowCount() == 0) {
    ExportList(ws, {});
    return;
  }
  const QString file = dialogs.saveFile(window, ExportDialogTitle(), ListFileFilter());
  if (file.isEmpty()) return;
  runner.Start([&ws, path = FromQ(file)] { ExportList(ws, path); });
}

void ImportListCommand(QWidget* window, Workspace& ws, TaskRunner& runner,
                       const ListFileDialogs& dialogs) {
  const QString file = dialogs.openFile(window, ImportDialogTitle(), ListFileFilter());
  if (file.isEmpty()) return;
  runner.Start([&ws, path = FromQ(file)] { ImportList(ws, path); });
}

}  // namespace velnor
