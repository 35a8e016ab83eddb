/*
 * Edits a chain of rename steps, held in steps_ as strings that are either rule-set names or
 * name-map items. ShowSteps redraws list_ from steps_ after every edit. Entry 0 of chains_ is the
 * unsaved new chain; the other entries hold the saved name as item data. Refresh reads rule sets
 * and chains from configFolder_ again and goes through ShowChain, which replaces steps_ with the
 * chosen saved chain. Save, Rename and Delete call the chain store, refresh and emit
 * chainsChanged. Run checks the whole chain before handing the items to run_.
 */
#include "shell/preset_chain_dialog.h"

#include <QColor>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

#include "platform/fs.h"
#include "rules/name_map.h"
#include "services/preset_chains.h"
#include "shell/qt_text.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

// The default note, shown whenever nothing has been refused.
constexpr const char* kHint =
    "每一步处理上一步得到的名称。对照表一步按文件原来的名称或完整路径找文件，"
    "对照表没有列出的文件保留上一步的名称。";

// Auto default is turned off so that pressing Enter in the dialog's edit box does not click one of
// its push buttons.
QPushButton* Button(const QString& caption, const QString& name) {
  auto* button = new QPushButton(caption);
  // The prefix plus the name gives each button an objectName it can be found by.
  button->setObjectName(QStringLiteral("按钮") + name);
  button->setAutoDefault(false);
  return button;
}

QLabel* Label(const QString& caption, const QString& name) {
  auto* label = new QLabel(caption);
  label->setObjectName(QStringLiteral("标签") + name);
  return label;
}

}  // namespace

// Every signal is connected before the final Refresh, which fills both combo boxes and shows the
// chain chosen there.
PresetChainDialog::PresetChainDialog(QWidget* parent, std::string configFolder, RunChain run)
    : QDialog(parent), configFolder_(std::move(configFolder)), run_(std::move(run)) {
  setObjectName(QStringLiteral("方案链"));
  setWindowTitle(QStringLiteral("方案链"));

  chains_ = new QComboBox;
  chains_->setObjectName(QStringLiteral("组合框方案链"));
  name_ = new QLineEdit;
  name_->setObjectName(QStringLiteral("编辑框方案链名称"));
  name_->setPlaceholderText(QStringLiteral("保存时使用的名称"));
  name_->setMinimumWidth(200);
  QPushButton* save = Button(QStringLiteral("保存"), QStringLiteral("保存方案链"));
  rename_ = Button(QStringLiteral("重命名"), QStringLiteral("重命名方案链"));
  delete_ = Button(QStringLiteral("删除"), QStringLiteral("删除方案链"));
  // The saved chain chosen above, the name it is saved or renamed under below.
  auto* top = new QGridLayout;
  top->addWidget(Label(QStringLiteral("已存的方案链："), QStringLiteral("已存的方案链")), 0, 0);
  top->addWidget(chains_, 0, 1);
  top->addWidget(delete_, 0, 2);
  top->addWidget(Label(QStringLiteral("方案链名称："), QStringLiteral("方案链名称")), 1, 0);
  top->addWidget(name_, 1, 1);
  top->addWidget(save, 1, 2);
  top->addWidget(rename_, 1, 3);
  top->setColumnStretch(1, 1);

  auto* group = new QGroupBox(QStringLiteral("步骤（依次作用于同一次更名）"));
  group->setObjectName(QStringLiteral("分组框方案链步骤"));
  list_ = new QListWidget;
  list_->setObjectName(QStringLiteral("列表方案链步骤"));
  list_->setMinimumHeight(120);
  up_ = Button(QStringLiteral("上移"), QStringLiteral("上移步骤"));
  down_ = Button(QStringLiteral("下移"), QStringLiteral("下移步骤"));
  remove_ = Button(QStringLiteral("移除"), QStringLiteral("移除步骤"));
  auto* moveButtons = new QVBoxLayout;
  for (QPushButton* b : {up_, down_, remove_}) moveButtons->addWidget(b);
  moveButtons->addStretch(1);
  auto* stepsRow = new QHBoxLayout;
  stepsRow->addWidget(list_, 1);
  stepsRow->addLayout(moveButtons);
  addable_ = new QComboBox;
  addable_->setObjectName(QStringLiteral("组合框加入方案"));
  QPushButton* addPreset = Button(QStringLiteral("加入方案"), QStringLiteral("加入方案"));
  QPushButton* addList = Button(QStringLiteral("加入对照表…"), QStringLiteral("加入对照表"));
  auto* addRow = new QHBoxLayout;
  addRow->addWidget(Label(QStringLiteral("方案："), QStringLiteral("加入方案")));
  addRow->addWidget(addable_, 1);
  addRow->addWidget(addPreset);
  addRow->addWidget(addList);
  auto* groupLayout = new QVBoxLayout(group);
  groupLayout->addLayout(stepsRow, 1);
  groupLayout->addLayout(addRow);

  // The note starts empty; Refresh, through ShowChain, puts the hint or a saved chain's problem in
  // it.
  note_ = Label({}, QStringLiteral("方案链提示"));
  note_->setWordWrap(true);
  // Room for two lines at any width: a refusal's reason does not push the steps about.
  note_->setMinimumHeight(2 * note_->fontMetrics().lineSpacing());
  note_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  QPushButton* preview = Button(QStringLiteral("预览"), QStringLiteral("预览方案链"));
  QPushButton* execute = Button(QStringLiteral("开始更名"), QStringLiteral("执行方案链"));
  QPushButton* close = Button(QStringLiteral("关闭"), QStringLiteral("关闭"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  for (QPushButton* b : {preview, execute, close}) buttons->addWidget(b);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(group, 1);
  layout->addWidget(note_);
  layout->addLayout(buttons);
  resize(600, 440);

  // Choosing another chain replaces steps_ and the name field with that chain's; steps not yet
  // saved are dropped.
  connect(chains_, &QComboBox::currentIndexChanged, this, &PresetChainDialog::ShowChain);
  connect(list_, &QListWidget::currentRowChanged, this, &PresetChainDialog::UpdateButtons);
  connect(up_, &QPushButton::clicked, this, [this] { Move(-1); });
  connect(down_, &QPushButton::clicked, this, [this] { Move(1); });
  connect(remove_, &QPushButton::clicked, this, &PresetChainDialog::Remove);
  connect(addPreset, &QPushButton::clicked, this, &PresetChainDialog::AddPreset);
  connect(addList, &QPushButton::clicked, this, &PresetChainDialog::AddList);
  connect(save, &QPushButton::clicked, this, &PresetChainDialog::Save);
  connect(rename_, &QPushButton::clicked, this, &PresetChainDialog::Rename);
  connect(delete_, &QPushButton::clicked, this, &PresetChainDialog::Delete);
  connect(preview, &QPushButton::clicked, this, [this] { Run(false); });
  connect(execute, &QPushButton::clicked, this, [this] { Run(true); });
  connect(close, &QPushButton::clicked, this, &QDialog::close);
  Refresh();
}

void PresetChainDialog::Refresh(const QString& chain) {
  // A null argument keeps the chain shown now. An empty one, as Delete passes, selects the new
  // chain.
  const QString shown = chain.isNull() ? ChosenChain() : chain;
  presets_ = ReadPresets(configFolder_);
  addable_->clear();
  for (const Preset& p : presets_)
    addable_->addItem(ToQ(p.name + "（" + Tab(p.tab).caption + "）"), ToQ(p.name));
  if (presets_.empty()) addable_->addItem(QStringLiteral("（还没有方案）"));
  addable_->setEnabled(!presets_.empty());

  // The blocker keeps clear and addItem from calling ShowChain at every step; it is called once,
  // explicitly, at the end.
  const QSignalBlocker block(chains_);
  chains_->clear();
  chains_->addItem(QStringLiteral("（新的方案链）"));
  for (const PresetChain& c : ReadPresetChains(configFolder_)) chains_->addItem(ToQ(c.name), ToQ(c.name));
  // A name that is no longer saved gives findData -1, and max turns it into 0, the new chain. For
  // example, Refresh with a deleted name shows an empty new chain.
  chains_->setCurrentIndex(std::max(0, shown.isEmpty() ? 0 : chains_->findData(shown)));
  ShowChain(chains_->currentIndex());
}

QString PresetChainDialog::ChosenChain() const { return chains_->currentData().toString(); }

void PresetChainDialog::ShowChain(int index) {
  std::optional<PresetChain> chain;
  // Index 0, or a chain whose file has gone, leaves chain empty, so the editor starts with no
  // steps and an empty name.
  if (index > 0) chain = FindPresetChain(configFolder_, FromQ(ChosenChain()));
  steps_ = chain ? chain->steps : std::vector<std::string>();
  name_->setText(chain ? ToQ(chain->name) : QString());
  ShowSteps(0);
  // A saved chain that can no longer run shows its problem in red in place of the hint.
  const std::string problem = chain ? PresetChainProblem(configFolder_, *chain) : std::string();
  Say(problem.empty() ? kHint : problem, !problem.empty());
}

void PresetChainDialog::ShowSteps(int current) {
  list_->clear();
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const std::string& step = steps_[i];
    auto* item = new QListWidgetItem(list_);
    // Steps are numbered from 1, followed by "、".
    std::string text = std::to_string(i + 1) + "、";
    // A name-map step shows only its file name; the full path is in its tooltip.
    if (std::optional<std::string> file = NameMapItemPath(step)) {
      text += "对照表：" + FileNameOfPath(*file);
      item->setToolTip(ToQ(*file));
    } else {
      auto p = std::find_if(presets_.begin(), presets_.end(),
                            [&step](const Preset& p) { return p.name == step; });
      // A rule set that has since been deleted stays in steps_ and is drawn in red with "已不存在" in
      // place of its tab.
      text += step + "（" + (p != presets_.end() ? Tab(p->tab).caption : "已不存在") + "）";
      if (p == presets_.end()) item->setForeground(QColor(0xb0, 0x00, 0x20));
    }
    item->setText(ToQ(text));
  }
  // The requested row is clamped to the last step. With 3 steps, 5 selects row 2. With no steps
  // the result is -1, no row is current, and UpdateButtons disables the row buttons.
  list_->setCurrentRow(std::min(current, static_cast<int>(steps_.size()) - 1));
  UpdateButtons();
}

void PresetChainDialog::UpdateButtons() {
  const int row = list_->currentRow();
  up_->setEnabled(row > 0);
  // Down needs a step below the current row; Up, above, needs a row greater than 0.
  down_->setEnabled(row >= 0 && row + 1 < static_cast<int>(steps_.size()));
  remove_->setEnabled(row >= 0);
  // Renaming and deleting act on a saved chain, so both are off while the new chain (index 0) is
  // shown.
  rename_->setEnabled(chains_->currentIndex() > 0);
  delete_->setEnabled(chains_->currentIndex() > 0);
}

void PresetChainDialog::AddPreset() {
  // The "no rule sets" placeholder carries no data, so this name is empty.
  const std::string name = FromQ(addable_->currentData().toString());
  if (name.empty()) return;
  // A step a chain cannot hold is refused now, not when the chain runs.
  std::vector<ChainStep> step;
  std::string why;
  // The single rule set goes through the same conversion a run uses; a failure shows its reason in
  // red and nothing is added.
  if (!ChainStepsOf(configFolder_, {name}, step, &why)) return Say(why, true);
  if (std::string problem = ChainStepProblem(step.front()); !problem.empty())
    return Say(problem, true);
  // steps_ keeps the rule set's name, not the converted step, so a later change to the rule set
  // takes effect when the chain runs.
  steps_.push_back(name);
  ShowSteps(static_cast<int>(steps_.size()) - 1);
  Say(kHint, false);
}

void PresetChainDialog::AddList() {
  // With no askFile set, or a cancelled choice, nothing is added.
  const QString file = askFile ? askFile(QStringLiteral("选择对照表")) : QString();
  if (file.isEmpty()) return;
  // A list that cannot be read or is malformed is refused now, with its line.
  NameMap map;
  std::string why;
  // The map is read only to check it and is then thrown away; the step holds just the file path in
  // item form.
  if (!ReadNameMap(FromQ(file), map, &why)) return Say(why, true);
  steps_.push_back(NameMapItem(FromQ(file)));
  ShowSteps(static_cast<int>(steps_.size()) - 1);
  Say(kHint, false);
}

void PresetChainDialog::Move(int by) {
  const int row = list_->currentRow();
  const int to = row + by;
  // by is -1 for up and +1 for down. A move past either end, or with no current row, does nothing.
  if (row < 0 || to < 0 || to >= static_cast<int>(steps_.size())) return;
  std::swap(steps_[static_cast<std::size_t>(row)], steps_[static_cast<std::size_t>(to)]);
  ShowSteps(to);
}

void PresetChainDialog::Remove() {
  const int row = list_->currentRow();
  if (row < 0) return;
  steps_.erase(steps_.begin() + row);
  // The same row stays current, so the next step becomes selected; removing the last step selects
  // the new last one through the clamp in ShowSteps.
  ShowSteps(row);
}

void PresetChainDialog::Save() {
  // The trimmed name goes to SavePresetChain, which decides whether it is acceptable, and a
  // refusal shows its reason.
  const QString name = name_->text().trimmed();
  std::string why;
  if (!SavePresetChain(configFolder_, FromQ(name), steps_, &why)) return Say(why, true);
  // Refreshing with the saved name selects it in the combo and reloads its steps from what was
  // just written.
  Refresh(name);
  Say("方案链“" + FromQ(name) + "”已保存。", false);
  emit chainsChanged();
}

void PresetChainDialog::Rename() {
  const QString from = ChosenChain();
  const QString to = name_->text().trimmed();
  // Renaming needs a saved chain chosen and a name that differs from it.
  if (from.isEmpty() || to == from) return Say("请在“方案链名称”中输入新的名称。", true);
  std::string why;
  if (!RenamePresetChain(configFolder_, FromQ(from), FromQ(to), &why)) return Say(why, true);
  Refresh(to);
  Say("方案链“" + FromQ(from) + "”已改名为“" + FromQ(to) + "”。", false);
  emit chainsChanged();
}

void PresetChainDialog::Delete() {
  const QString name = ChosenChain();
  if (name.isEmpty()) return;
  std::string why;
  if (!DeletePresetChain(configFolder_, FromQ(name), &why)) return Say(why, true);
  // The steps stay in the editor: saving them again undoes the deletion.
  std::vector<std::string> steps = steps_;
  // Refreshing with an empty name clears steps_ through ShowChain. They were copied just before
  // and are put back, with the old name, right after.
  Refresh(QStringLiteral(""));
  steps_ = std::move(steps);
  name_->setText(name);
  ShowSteps(0);
  Say("方案链“" + FromQ(name) + "”已删除；下面的步骤仍可再次保存。", false);
  emit chainsChanged();
}

void PresetChainDialog::Run(bool execute) {
  // An empty chain is refused before anything is read.
  if (steps_.empty()) return Say(kEmptyChainText, true);
  std::vector<ChainStep> steps;
  std::string why;
  // Every item is converted first, so a missing rule set or unreadable list stops the run with its
  // reason. run_ still receives the raw items.
  if (!ChainStepsOf(configFolder_, steps_, steps, &why)) return Say(why, true);
  run_(execute, steps_);
}

void PresetChainDialog::Say(const std::string& text, bool problem) {
  note_->setText(ToQ(text));
  // Red marks a refusal and grey marks a hint.
  note_->setStyleSheet(problem ? QStringLiteral("color: #b00020;") : QStringLiteral("color: #555;"));
}

}  // namespace velnor
