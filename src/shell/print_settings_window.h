// The window "打印预览设置": what of the list to print and how, on three pages, then the
// preview of the print.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

#include <vector>

#include "services/print_settings.h"
#include "services/print_table.h"
#include "shell/print_render.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace velnor {

struct Workspace;
class ComputedColumnWindow;

// The list view as the print sees it: its shown columns and its font.
struct PrintSource {
  bool report = false;  // false when there is no list view in table form to print
  std::vector<PrintSourceColumn> columns;
  std::vector<int> listColumns;  // the FileList column of each
  QFont font;
};
// Reads the list view `列表框` inside `window`.
PrintSource ReadPrintSource(QWidget* window);

class PrintSettingsWindow : public QDialog {
  Q_OBJECT

 public:
  PrintSettingsWindow(QWidget* parent, Workspace& ws, PrintSource source, PrintDialogs dialogs);

  void Fill(const PrintSettings& settings);
  PrintSettings Settings() const;
  PrintChoices Choices() const;
  const std::vector<ComputedColumn>& ComputedColumns() const { return computed_; }

  // The "打印预览" button: checks, saves, builds the table and opens the preview (returned; null
  // when a check stopped it).
  PrintPreviewWindow* StartPrintPreview();
  // Windows 12 and 13 and the "删除" item of the computed-column list's menu.
  ComputedColumnWindow* AddComputedColumn();
  ComputedColumnWindow* ChangeComputedColumn();
  void DeleteComputedColumn();

 private:
  QWidget* BasicPage();
  QWidget* ColumnsPage();
  QWidget* SumsPage();
  QPushButton* ColourBox(const char16_t* name);
  void SetColour(QPushButton* box, int colour);
  void ChooseColour(QPushButton* box);
  void ChooseTitleFont();
  void RebuildSumColumns();
  void UpdateEnabled();
  void ShowComputedMenu(const QPoint& at);
  void Refuse(const PrintProblem& problem);
  QStringList TickedPrintColumns() const;
  std::vector<std::vector<std::string>> PrintedRows() const;
  PrintLook Look(const PrintSettings& settings, const PrintChoices& choices) const;

  Workspace& ws_;
  PrintSource source_;
  PrintDialogs dialogs_;
  std::vector<ComputedColumn> computed_;
  QFont titleFont_;
  QColor titleColour_ = Qt::black;

  QTabWidget* tabs_;
  QLineEdit* title_;
  QLineEdit* header_;
  QLineEdit* footer_;
  QLineEdit* remark_;
  QComboBox* paper_;
  QButtonGroup* orientation_;
  QComboBox* pageNumbers_;
  QLineEdit* fontSize_;
  QLineEdit* rowsPerPage_;
  QCheckBox* serial_;
  QCheckBox* centred_;
  QButtonGroup* borders_;
  QListWidget* printColumns_;
  QCheckBox* allPrintColumns_;
  QTreeWidget* computedList_;
  QLineEdit* computedDecimals_;
  QCheckBox* computedThousands_;
  QButtonGroup* extraRow_;
  QListWidget* sumColumns_;
  QCheckBox* allSumColumns_;
  QLineEdit* sumDecimals_;
  QCheckBox* sumThousands_;
  QButtonGroup* scheme_;
  std::vector<QPushButton*> rowColours_;     // title, odd, even
  std::vector<QPushButton*> columnColours_;  // title, odd, even
  QCheckBox* save_;
};

// The menu command "&4、打印列表": opens the settings window for the list view in `window`,
// filled from the print settings file; brings it to the front when it is open already.
PrintSettingsWindow* ShowPrintSettings(QWidget* window, Workspace& ws,
                                       const PrintDialogs& dialogs = SystemPrintDialogs());

}  // namespace velnor
