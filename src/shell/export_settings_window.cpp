/*
 * Builds the "配置导出参数" dialog. One radio group chooses which rows are exported and another chooses
 * full paths or a free column template. Fill puts saved settings into the controls, Choices reads
 * the controls back, and Apply saves them and shows a tray balloon when saving fails. "立即导出"
 * exports with the saved settings, not the window's unapplied choices. ShowExportSettings reuses a
 * window that is already a direct child of the parent and fills the controls from disk only when
 * it creates a new one.
 */
#include "shell/export_settings_window.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/workspace.h"
#include "shell/companion_window.h"
#include "shell/qt_text.h"

namespace velnor {
namespace {

// Used for both the label and the "什么意思？" popup. For example, "#1 - #9" writes column 1, then " -
// ", then column 9 on each line.
constexpr const char* kExplanation =
    "列索引前加“#”代表该列，如“#1”代表第1列、“#9”代表第9列。各列之间可由任意字符串连接，"
    "如“#1 - #9”。在导入时程序只会识别“完整路径”模式。";

// These are the ids of the column choice's radio buttons; the row choice uses the ExportItems
// values as its ids.
enum ColumnsChoice { kFullPath = 0, kTemplate = 1 };

QRadioButton* Radio(const QString& caption, QButtonGroup* group, int id) {
  auto* radio = new QRadioButton(caption);
  // The object name is a prefix plus the caption, which is why the free template's button, whose
  // caption ends in a colon, is renamed afterwards.
  radio->setObjectName(QStringLiteral("单选框") + caption);
  group->addButton(radio, id);
  return radio;
}

QPushButton* Button(const QString& caption, const QString& name) {
  auto* button = new QPushButton(caption);
  button->setObjectName(QStringLiteral("按钮") + name);
  return button;
}

}  // namespace

ExportSettingsWindow::ExportSettingsWindow(QWidget* parent, Workspace& ws, TaskRunner& runner,
                                           ListFileDialogs dialogs)
    : QDialog(parent), ws_(ws), runner_(runner), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("配置导出参数"));
  setWindowTitle(QStringLiteral("配置导出参数"));
  // Closing destroys the window, so unapplied choices are lost and the next ShowExportSettings
  // creates a new window filled from the saved settings.
  setAttribute(Qt::WA_DeleteOnClose);

  auto* group = new QGroupBox(QStringLiteral("导出项目："));
  group->setObjectName(QStringLiteral("分组框导出项目"));
  items_ = new QButtonGroup(this);
  auto* itemsRow = new QHBoxLayout(group);
  itemsRow->addWidget(Radio(QStringLiteral("全部"), items_, int(ExportItems::All)));
  itemsRow->addWidget(Radio(QStringLiteral("被选择"), items_, int(ExportItems::Selected)));
  itemsRow->addWidget(Radio(QStringLiteral("被勾选"), items_, int(ExportItems::Ticked)));
  itemsRow->addStretch();

  columns_ = new QButtonGroup(this);
  auto* columnsLabel = new QLabel(QStringLiteral("导出列："));
  columnsLabel->setObjectName(QStringLiteral("标签导出列"));
  template_ = new QLineEdit;
  template_->setObjectName(QStringLiteral("编辑框自由组合"));
  template_->setMinimumWidth(200);
  auto* columnsRow = new QHBoxLayout;
  columnsRow->addWidget(columnsLabel);
  columnsRow->addWidget(Radio(QStringLiteral("完整路径"), columns_, kFullPath));
  QRadioButton* free = Radio(QStringLiteral("自由组合："), columns_, kTemplate);
  free->setObjectName(QStringLiteral("单选框自由组合"));
  columnsRow->addWidget(free);
  columnsRow->addWidget(template_, 1);
  // Typing a template means exporting with it.
  connect(template_, &QLineEdit::textEdited, free, [free] { free->setChecked(true); });

  auto* explanation = new QLabel(ToQ(kExplanation));
  explanation->setObjectName(QStringLiteral("标签说明"));
  explanation->setWordWrap(true);

  QPushButton* explain = Button(QStringLiteral("什么意思？"), QStringLiteral("什么意思"));
  QPushButton* exportNow = Button(QStringLiteral("立即导出"), QStringLiteral("立即导出"));
  QPushButton* ok = Button(QStringLiteral("确定"), QStringLiteral("确定"));
  QPushButton* apply = Button(QStringLiteral("应用"), QStringLiteral("应用"));
  // Only "确定" is the default button, so Enter in the template field saves and closes rather than
  // pressing another button.
  for (QPushButton* b : {explain, exportNow, apply}) b->setAutoDefault(false);
  ok->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(explain);
  buttons->addStretch();
  buttons->addWidget(exportNow);
  buttons->addWidget(ok);
  buttons->addWidget(apply);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addLayout(columnsRow);
  layout->addWidget(explanation);
  layout->addSpacing(4);
  layout->addLayout(buttons);
  // Sized by its contents, so the wrapped explanation is never cut off.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  connect(explain, &QPushButton::clicked, this, [this] {
    ws_.notices.ShowTipsPopup("您懂了吗？", kExplanation, {}, {});
  });
  // The kept settings, not the window's unapplied choices.
  connect(exportNow, &QPushButton::clicked, this,
          [this] { ExportListCommand(this, ws_, runner_, dialogs_); });
  connect(apply, &QPushButton::clicked, this, [this] { Apply(); });
  connect(ok, &QPushButton::clicked, this, [this] {
    // A failed save keeps the window open, so the choices are not lost with it.
    if (Apply()) close();
  });
}

void ExportSettingsWindow::Fill(const ExportSettings& settings) {
  items_->button(int(settings.items))->setChecked(true);
  // The full-path marker is the only value that selects "完整路径"; any other value, even an empty
  // one, is shown as a template.
  const bool fullPath = settings.columns == kExportFullPath;
  columns_->button(fullPath ? kFullPath : kTemplate)->setChecked(true);
  template_->setText(fullPath ? QString() : ToQ(settings.columns));
}

ExportSettings ExportSettingsWindow::Choices() const {
  ExportSettings s;
  const int items = items_->checkedId();
  // When no button is checked, checkedId() is -1 and the choice falls to Ticked, the same as the
  // Ticked button itself.
  s.items = items == int(ExportItems::Selected) ? ExportItems::Selected
            : items == int(ExportItems::All)    ? ExportItems::All
                                                : ExportItems::Ticked;
  // The template is kept even when empty: it then writes empty lines.
  s.columns = columns_->checkedId() == kFullPath ? std::string(kExportFullPath)
                                                 : FromQ(template_->text());
  return s;
}

bool ExportSettingsWindow::Apply() {
  // Returns true only when the settings were written; on failure the controls keep their values,
  // so nothing is lost.
  if (ApplyExportSettings(ws_, Choices())) return true;
  ws_.notices.TrayBalloon("保存失败", "无法写入配置文件，当前配置没有保存！", BalloonIcon::Error);
  return false;
}

ExportSettingsWindow* ShowExportSettings(QWidget* window, Workspace& ws, TaskRunner& runner,
                                         const ListFileDialogs& dialogs) {
  // Only direct children are searched, so there is one window per parent; a window that is already
  // open keeps its unapplied edits and is not refilled.
  auto* shown = window->findChild<ExportSettingsWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (!shown) {
    shown = new ExportSettingsWindow(window, ws, runner, dialogs);
    shown->Fill(ReadExportSettings(ws.configFolder));
  }
  ShowCompanion(shown, window);
  return shown;
}

}  // namespace velnor
