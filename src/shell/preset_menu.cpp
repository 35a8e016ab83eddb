/*
 * Adds the "方案" menu to the menu bar and carries out its actions against ws_.configFolder. These
 * actions save, load, rename and delete rule sets, rename by a name-map file, and run or edit
 * chains. All user questions go through the askFile, askText and askItem members, and an empty
 * answer always means cancel. The load and chain submenus are rebuilt on each aboutToShow. Every
 * chain run passes through RunChainItems, which records it as the last chain before calling
 * runChain_.
 */
#include "shell/preset_menu.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "core/workspace.h"
#include "platform/ini.h"
#include "services/preset_chains.h"
#include "services/presets.h"
#include "shell/preset_chain_dialog.h"
#include "shell/qt_text.h"
#include "tabs/catalogue.h"

namespace velnor {

namespace {

// The names keep the order in which ReadPresets returns them.
QStringList PresetNames(const std::vector<Preset>& presets) {
  QStringList names;
  for (const Preset& p : presets) names << ToQ(p.name);
  return names;
}

}  // namespace

// The menu object is parented to the bar, so it lives as long as the bar.
PresetMenu::PresetMenu(QMenuBar* bar, QWidget* window, Workspace& ws,
                       std::function<void(int)> openTab,
                       std::function<void(bool, const std::string&)> runMap,
                       std::function<void(bool, const std::vector<std::string>&)> runChain)
    : QObject(bar),
      window_(window),
      ws_(ws),
      openTab_(std::move(openTab)),
      runMap_(std::move(runMap)),
      runChain_(std::move(runChain)) {
  // The default file question; a cancelled dialog returns an empty string, which callers treat as
  // no file.
  askFile = [this](const QString& title) {
    return QFileDialog::getOpenFileName(window_, title, {},
                                        QStringLiteral("对照表 (*.txt *.csv *.tsv);;所有文件 (*)"));
  };
  // A cancel gives a null string. The answer is trimmed, so an answer of only spaces also counts
  // as cancelled.
  askText = [this](const QString& title, const QString& label, const QString& text) {
    bool ok = false;
    QString answer = QInputDialog::getText(window_, title, label, QLineEdit::Normal, text, &ok);
    return ok ? answer.trimmed() : QString();
  };
  askItem = [this](const QString& title, const QString& label, const QStringList& items) {
    bool ok = false;
    // The list cannot be edited and starts on its first name; a cancel gives an empty string.
    QString answer = QInputDialog::getItem(window_, title, label, items, 0, false, &ok);
    return ok ? answer : QString();
  };
  QMenu* menu = bar->addMenu(QStringLiteral("&5、方案"));
  menu->setObjectName(QStringLiteral("方案菜单"));
  QAction* save = menu->addAction(QStringLiteral("&1、把当前选项卡的设置存为方案…"));
  save->setObjectName(QStringLiteral("菜单保存方案"));
  load_ = menu->addMenu(QStringLiteral("&2、载入方案"));
  load_->setObjectName(QStringLiteral("菜单载入方案"));
  menu->addSeparator();
  QAction* rename = menu->addAction(QStringLiteral("&3、重命名方案…"));
  rename->setObjectName(QStringLiteral("菜单重命名方案"));
  QAction* remove = menu->addAction(QStringLiteral("&4、删除方案…"));
  remove->setObjectName(QStringLiteral("菜单删除方案"));
  menu->addSeparator();
  // Each loop adds the preview action first and the action that executes second.
  for (bool execute : {false, true}) {
    QAction* a = menu->addAction(execute ? QStringLiteral("&6、按对照表更名…")
                                         : QStringLiteral("&5、按对照表预览…"));
    a->setObjectName(execute ? QStringLiteral("菜单按对照表更名") : QStringLiteral("菜单按对照表预览"));
    connect(a, &QAction::triggered, this, [this, execute] {
      const QString file = askFile(QStringLiteral("选择对照表"));
      // An empty path means the file choice was cancelled.
      if (!file.isEmpty()) runMap_(execute, FromQ(file));
    });
  }
  for (bool execute : {false, true}) {
    QAction* a = menu->addAction(execute ? QStringLiteral("&8、按方案链更名…")
                                         : QStringLiteral("&7、按方案链预览…"));
    a->setObjectName(execute ? QStringLiteral("菜单按方案链更名") : QStringLiteral("菜单按方案链预览"));
    connect(a, &QAction::triggered, this, [this, execute] { AskChain(execute); });
  }
  menu->addSeparator();
  QAction* edit = menu->addAction(QStringLiteral("&9、编辑方案链…"));
  edit->setObjectName(QStringLiteral("菜单编辑方案链"));
  connect(edit, &QAction::triggered, this, [this] {
    // The dialog is created once and reused. Refreshing it only when hidden keeps edits in a
    // dialog that is already open.
    PresetChainDialog* dialog = chainDialog();
    // Reopened: the rule sets may have changed meanwhile.
    if (!dialog->isVisible()) dialog->Refresh();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
  });
  chains_ = menu->addMenu(QStringLiteral("&0、预览已存的方案链"));
  chains_->setObjectName(QStringLiteral("菜单预览已存的方案链"));
  // Refilling on aboutToShow lets chains saved in the dialog appear; the first fill runs at once
  // so the submenu is never empty before it opens.
  connect(chains_, &QMenu::aboutToShow, this, &PresetMenu::FillChainMenu);
  FillChainMenu();
  connect(save, &QAction::triggered, this, &PresetMenu::Save);
  connect(rename, &QAction::triggered, this, &PresetMenu::Rename);
  connect(remove, &QAction::triggered, this, &PresetMenu::Delete);
  connect(load_, &QMenu::aboutToShow, this, &PresetMenu::FillLoadMenu);
  FillLoadMenu();
}

void PresetMenu::FillLoadMenu() {
  load_->clear();
  const std::vector<Preset> presets = ReadPresets(ws_.configFolder);
  for (const Preset& p : presets) {
    // Each entry shows the rule set's tab caption; its action captures the bare name that Load
    // looks up.
    QAction* a = load_->addAction(ToQ(p.name + "（" + Tab(p.tab).caption + "）"));
    a->setObjectName(QStringLiteral("方案_") + ToQ(p.name));
    connect(a, &QAction::triggered, this, [this, name = ToQ(p.name)] { Load(name); });
  }
  // When there are no rule sets, a disabled placeholder keeps the submenu from being empty.
  if (presets.empty()) load_->addAction(QStringLiteral("（还没有方案）"))->setEnabled(false);
}

void PresetMenu::FillChainMenu() {
  chains_->clear();
  const std::vector<PresetChain> chains = ReadPresetChains(ws_.configFolder);
  for (const PresetChain& c : chains) {
    std::string steps;
    for (const std::string& item : c.steps) {
      std::optional<std::string> file = NameMapItemPath(item);
      // Name-map steps are shown as the word "对照表", not as their paths. Chain "A" with steps "P"
      // and a map file becomes "A（P、对照表）".
      steps += (steps.empty() ? "" : "、") + (file ? "对照表" : item);
    }
    // A long chain is shortened in the middle: the menu stays narrow.
    const QString text = chains_->fontMetrics().elidedText(ToQ(c.name + "（" + steps + "）"),
                                                           Qt::ElideMiddle, 420);
    QAction* a = chains_->addAction(text);
    a->setObjectName(QStringLiteral("方案链_") + ToQ(c.name));
    // An entry here only previews the chain, passing its name as the single item.
    connect(a, &QAction::triggered, this, [this, name = c.name] { RunChainItems(false, {name}); });
  }
  if (chains.empty()) chains_->addAction(QStringLiteral("（还没有方案链）"))->setEnabled(false);
}

PresetChainDialog* PresetMenu::chainDialog() {
  if (!chainDialog_) {
    // Runs started from the dialog also go through RunChainItems, so they too become the
    // remembered last chain.
    chainDialog_ = new PresetChainDialog(
        window_, ws_.configFolder,
        [this](bool execute, const std::vector<std::string>& items) { RunChainItems(execute, items); });
    // The forwarding lambda calls askFile at the time of the question, so a later replacement of
    // askFile also applies to the dialog.
    chainDialog_->askFile = [this](const QString& title) { return askFile(title); };
  }
  return chainDialog_;
}

void PresetMenu::Load(const QString& name) {
  std::optional<Preset> preset = FindPreset(ws_.configFolder, FromQ(name));
  // A rule set deleted since the menu was filled gives a warning instead of an error.
  if (!preset) return Warn(NoSuchPresetText(FromQ(name)));
  // The stored settings are written into ws_.panel before the tab that owns them opens.
  ApplyPreset(*preset, ws_.panel);
  openTab_(preset->tab);
}

void PresetMenu::Save() {
  const int tab = ws_.activeTab.load();
  const QString name = askText(QStringLiteral("保存方案"),
                               QStringLiteral("把“%1”选项卡的当前设置存为方案，方案名称：")
                                   .arg(ToQ(Tab(tab).caption)),
                               {});
  if (name.isEmpty()) return;
  std::string why;
  if (!SavePreset(ws_.configFolder, FromQ(name), tab, ws_.panel, &why)) return Warn(why);
  // Refilling now keeps the submenu current even before its next aboutToShow.
  FillLoadMenu();
}

QString PresetMenu::AskPreset(const QString& title, const QString& label) {
  const QStringList names = PresetNames(ReadPresets(ws_.configFolder));
  // With no rule sets there is nothing to choose, so the user gets a warning and the caller gets
  // an empty name, which stops it.
  if (names.isEmpty()) {
    Warn("还没有方案！");
    return {};
  }
  return askItem(title, label, names);
}

void PresetMenu::Rename() {
  const QString from = AskPreset(QStringLiteral("重命名方案"), QStringLiteral("要重命名的方案："));
  if (from.isEmpty()) return;
  const QString to = askText(QStringLiteral("重命名方案"), QStringLiteral("新的方案名称："), from);
  // A cancel, or the same name, ends without touching the store.
  if (to.isEmpty() || to == from) return;
  std::string why;
  if (!RenamePreset(ws_.configFolder, FromQ(from), FromQ(to), &why)) return Warn(why);
  FillLoadMenu();
}

void PresetMenu::Delete() {
  const QString name = AskPreset(QStringLiteral("删除方案"), QStringLiteral("要删除的方案："));
  if (name.isEmpty()) return;
  std::string why;
  if (!DeletePreset(ws_.configFolder, FromQ(name), &why)) return Warn(why);
  FillLoadMenu();
}

void PresetMenu::AskChain(bool execute) {
  // The chain last run is offered again, to run, extend or reorder.
  const std::string settings = SettingsFilePath(ws_.configFolder);
  // The remembered chain is offered as the starting text, in the same comma-joined form
  // RunChainItems writes.
  const QString last = ToQ(ReadIniValue(settings, "方案链", "上次", ""));
  const QString text = askText(QStringLiteral("方案链"),
                               QStringLiteral("依次作用的方案名称，以逗号分隔（每一步处理上一步的结果；"
                                              "“对照表:文件”为按对照表更名的一步，也可填已存的方案链名称）："),
                               last);
  if (text.isEmpty()) return;
  std::vector<std::string> items;
  // The text is split on ASCII commas only; empty parts are dropped and each item is trimmed, so
  // "A, B,,C" gives A, B and C.
  for (const QString& item : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
    items.push_back(FromQ(item.trimmed()));
  RunChainItems(execute, items);
}

void PresetMenu::RunChainItems(bool execute, const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
  // Without a config folder nothing is remembered, but the chain still runs.
  if (!ws_.configFolder.empty())
    WriteIniValue(SettingsFilePath(ws_.configFolder), "方案链", "上次", text);
  runChain_(execute, items);
}

void PresetMenu::Warn(const std::string& why) {
  // Problems show as a tray balloon, not a modal box.
  ws_.notices.TrayBalloon("方案", why, BalloonIcon::Warning);
}

}  // namespace velnor
