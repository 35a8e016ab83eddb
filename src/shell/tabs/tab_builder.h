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
  // The group box of control-panel tab `tab`, named and captioned as the catalogue says.
  explicit TabBuilder(int tab);

  QGroupBox* box() const { return box_; }

  // Boxes and radios bear the caption, combo boxes the items, that the control table gives
  // the control of that name.
  QCheckBox* Check(QStringView name);
  // Radios of one group (as the control table groups them) clear each other, wherever they sit.
  QRadioButton* Radio(QStringView name);
  QComboBox* Combo(QStringView name);
  // `chars`: a width for this many characters (0: as wide as the layout gives).
  QLineEdit* Edit(QStringView name, int chars = 0);
  QDateEdit* Date(QStringView name);
  // A plain caption in front of or after a control.
  QLabel* Label(const QString& text);
  // A link-styled label that runs `onClick` when clicked (help, examples).
  QLabel* Link(const QString& caption, std::function<void()> onClick);

 private:
  QGroupBox* box_;
  std::map<std::string, QButtonGroup*> groups_;
};

// Sets a widget's objectName from a UTF-16 name.
void Name(QWidget* widget, QStringView name);

}  // namespace velnor
