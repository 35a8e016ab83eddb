// The menu "&5、方案": saves the current tab's options as a rule set under a name, loads one
// back (its tab opens with those values and the instant preview runs), renames and deletes them;
// previews or runs a list of new names (对照表) chosen as a file, or a chain of rule sets and
// lists, typed or saved (the dialog "方案链" edits and saves chains).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>
#include <vector>

class QMenu;
class QMenuBar;
class QWidget;

namespace velnor {

struct Workspace;
class PresetChainDialog;

class PresetMenu : public QObject {
  Q_OBJECT

 public:
  // `openTab` shows a tab of the control panel and starts its instant preview; `runMap` runs a
  // list file over the ticked rows.
  PresetMenu(QMenuBar* bar, QWidget* window, Workspace& ws, std::function<void(int)> openTab,
             std::function<void(bool execute, const std::string& path)> runMap,
             std::function<void(bool execute, const std::vector<std::string>& names)> runChain);

  // The questions the menu asks; tests put in their own answers. An empty answer cancels.
  std::function<QString(const QString& title, const QString& label, const QString& text)> askText;
  std::function<QString(const QString& title, const QString& label, const QStringList& items)>
      askItem;
  std::function<QString(const QString& title)> askFile;

  void Load(const QString& name);
  // Runs chain items (rule sets, "对照表:PATH", saved chains) and offers them again next time.
  void RunChainItems(bool execute, const std::vector<std::string>& items);
  // "方案链", made on first use.
  PresetChainDialog* chainDialog();

 private:
  void FillLoadMenu();
  void FillChainMenu();
  void Save();
  void Rename();
  void Delete();
  // Asks which saved rule set; empty (the user told) when there is none or on cancel.
  QString AskPreset(const QString& title, const QString& label);
  void Warn(const std::string& why);
  void AskChain(bool execute);

  QWidget* window_;
  Workspace& ws_;
  std::function<void(int)> openTab_;
  std::function<void(bool, const std::string&)> runMap_;
  std::function<void(bool, const std::vector<std::string>&)> runChain_;
  QMenu* load_;
  QMenu* chains_;
  PresetChainDialog* chainDialog_ = nullptr;
};

}  // namespace velnor
