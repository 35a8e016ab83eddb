// The export settings window "配置导出参数": which rows an export writes and what each line
// holds, kept in the settings file; it can also export at once with the kept settings.
#pragma once

#include <QDialog>

#include "input/import_export.h"
#include "shell/list_transfer.h"

class QButtonGroup;
class QLineEdit;

namespace velnor {

class TaskRunner;

class ExportSettingsWindow : public QDialog {
  Q_OBJECT

 public:
  ExportSettingsWindow(QWidget* parent, Workspace& ws, TaskRunner& runner,
                       ListFileDialogs dialogs);

  // Sets the controls to the settings, and reads them back.
  void Fill(const ExportSettings& settings);
  ExportSettings Choices() const;
  // Stores the choices; false (and the user told) when the settings file cannot be written.
  bool Apply();

 private:
  Workspace& ws_;
  TaskRunner& runner_;
  ListFileDialogs dialogs_;
  QButtonGroup* items_;
  QButtonGroup* columns_;
  QLineEdit* template_;
};

// Opens the window as a non-modal child of `window`, filled from the settings file; brings it to
// the front when it is open already.
ExportSettingsWindow* ShowExportSettings(QWidget* window, Workspace& ws, TaskRunner& runner,
                                         const ListFileDialogs& dialogs = SystemListFileDialogs());

}  // namespace velnor
