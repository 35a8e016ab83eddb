// "方案链": builds a chain step by step from the saved rule sets and lists of new names
// (对照表), saves it under a name, loads, renames and deletes saved chains, and previews or runs
// the chain in the editor. A rule set a chain cannot hold and a list that cannot be read are
// refused when added, with their reason shown in the dialog.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "services/presets.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace velnor {

class PresetChainDialog : public QDialog {
  Q_OBJECT

 public:
  // `run` previews or executes chain items (rule set names and "对照表:PATH" items, in order).
  using RunChain = std::function<void(bool execute, const std::vector<std::string>& items)>;
  PresetChainDialog(QWidget* parent, std::string configFolder, RunChain run);

  // The list file to add as a step; tests put in their own answer. Empty cancels.
  std::function<QString(const QString& title)> askFile;

  // Reads the saved rule sets and chains again and shows the saved chain `chain` (without one,
  // the one shown now; a new one when none is saved under that name).
  void Refresh(const QString& chain = QString());
  const std::vector<std::string>& steps() const { return steps_; }

 signals:
  // A chain was saved, renamed or deleted.
  void chainsChanged();

 private:
  void ShowChain(int index);
  void ShowSteps(int current);
  void AddPreset();
  void AddList();
  void Move(int by);
  void Remove();
  void Save();
  void Rename();
  void Delete();
  void Run(bool execute);
  void UpdateButtons();
  // A line under the steps: a hint, or (`problem`) why something was refused.
  void Say(const std::string& text, bool problem);
  QString ChosenChain() const;

  std::string configFolder_;
  RunChain run_;
  std::vector<Preset> presets_;
  std::vector<std::string> steps_;
  QComboBox* chains_;
  QLineEdit* name_;
  QListWidget* list_;
  QComboBox* addable_;
  QLabel* note_;
  QPushButton* up_;
  QPushButton* down_;
  QPushButton* remove_;
  QPushButton* rename_;
  QPushButton* delete_;
};

}  // namespace velnor
