// Makes the option controls of a control-panel tab. Every control gets its name as objectName;
// the panel binder later joins each named control to its value in PanelState, so a tab only
// makes its widgets, lays them out and couples their enabled states.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <map>
#include <string>

#include "core/workspace.h"

class QButtonGroup;

namespace velnor {

// What a tab's builder may use beside its own widgets.
struct TabContext {
  Workspace& ws;
};

class TabBuilder {
 public:
  // The tab's group box, named `groupName`, with `title` as its caption (may be empty).
  TabBuilder(QStringView groupName, const QString& title);

  QGroupBox* box() const { return box_; }

  QCheckBox* Check(QStringView name, const QString& caption);
  // Radios of one group (as the control table groups them) clear each other, wherever they sit.
  QRadioButton* Radio(QStringView name, const QString& caption);
  QComboBox* Combo(QStringView name, const QStringList& items);
  // `chars`: a width for this many characters (0: as wide as the layout gives).
  QLineEdit* Edit(QStringView name, int chars = 0);
  QDateEdit* Date(QStringView name);
  // A plain caption in front of or after a control.
  QLabel* Label(const QString& text);
  // A link-styled label that runs `onClick` when clicked (help, examples).
  QLabel* Link(const QString& caption, std::function<void()> onClick);

  // A control on tab 8 whose change starts the instant preview only while `checkName` is
  // ticked: marks the widget with the property "previewWhenTicked".
  static void PreviewOnlyWhenTicked(QWidget* control, QStringView checkName);

 private:
  QGroupBox* box_;
  std::map<std::string, QButtonGroup*> groups_;
};

// Sets a widget's objectName from a UTF-16 name.
void Name(QWidget* widget, QStringView name);

}  // namespace velnor
