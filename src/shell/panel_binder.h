// Joins every option control and every check item of the menus to its value in PanelState by
// the control's objectName (menu items by their caption without "&N、"). The widgets show what
// PanelState holds; a change of a widget writes PanelState; a change of PanelState made elsewhere
// (a radio of the same group, an exclusive box, the command line) comes back to the widgets.
#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>

#include "core/panel_state.h"

class QAction;
class QWidget;

namespace velnor {

class PanelBinder : public QObject {
  Q_OBJECT

 public:
  explicit PanelBinder(PanelState& state, QObject* parent = nullptr);
  ~PanelBinder() override;

  // Binds every descendant of `root` that bears a control's name; `tab` is reported with its
  // changes. Returns the number of controls bound.
  int Bind(QWidget* root, int tab);
  // Binds a checkable menu item to the value named by its caption.
  void BindAction(QAction* action);

  // Loads the value into the widget; the change it causes is not written back.
  void Load(const QString& name);

 signals:
  // A control was changed by the user (or by a tab's own button): its tab and name. Controls
  // marked "previewWhenTicked" report only while the named box is ticked.
  void optionChanged(int tab, const QString& name);
  // A menu check item changed value.
  void menuChanged(const QString& name, bool on);

 private:
  void Store(QObject* widget, const std::string& value);
  void LoadInto(QObject* widget, const std::string& name);

  PanelState& state_;
  QHash<QString, QPointer<QObject>> widgets_;  // name -> widget or action
  QHash<QObject*, int> tabs_;
  bool loading_ = false;
};

}  // namespace velnor
