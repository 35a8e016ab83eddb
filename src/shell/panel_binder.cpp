/*
 * Binds option widgets and checkable menu items to PanelState values by name. Bind and BindAction
 * record each bound object under its objectName, load its current value and connect its change
 * signal to Store. Store writes the value and reports it through optionChanged or menuChanged.
 * Changes made to PanelState elsewhere return through the change listener, which posts Load to the
 * window thread. The loading_ flag keeps Load's own widget updates from being written back.
 */
#include "shell/panel_binder.h"

#include "shell/window_thread.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <utility>

#include "shell/qt_text.h"

namespace velnor {

// The listener can run on any thread, so it only posts the work; the name is turned into a QString
// captured by value, and Load runs later on the window thread.
PanelBinder::PanelBinder(PanelState& state, QObject* parent) : QObject(parent), state_(state) {
  // PanelState may change on any thread (the command line, a rule reading nothing back); the
  // widgets follow on the window thread.
  state_.SetChangeListener([this](const std::string& name) {
    PostToWindow(this, [this, q = ToQ(name)] { Load(q); });
  });
}

PanelBinder::~PanelBinder() { state_.SetChangeListener(nullptr); }

void PanelBinder::Store(QObject* widget, const std::string& value) {
  // While LoadInto sets a widget, its change signal still fires; this early return stops that echo
  // from being stored or reported.
  if (loading_) return;
  const QString name = widget->objectName();
  const std::string key = FromQ(name);
  // An unchanged value writes nothing and emits nothing, so a signal that repeats the stored value
  // stays silent.
  if (state_.Get(key) == value) return;
  state_.Set(key, value);
  // Menu items report only through menuChanged with their check state; they never reach the
  // preview gate or optionChanged.
  if (auto* action = qobject_cast<QAction*>(widget)) {
    emit menuChanged(name, action->isChecked());
    return;
  }
  // The property names another PanelState flag. When that flag is false, the new value is still
  // stored, but no optionChanged is emitted.
  const QString gate = widget->property("previewWhenTicked").toString();
  if (!gate.isEmpty() && !state_.Flag(FromQ(gate))) return;
  // Objects that did not come through Bind are missing from tabs_ and are reported with tab -1.
  emit optionChanged(tabs_.value(widget, -1), name);
}

int PanelBinder::Bind(QWidget* root, int tab) {
  int bound = 0;
  for (QWidget* w : root->findChildren<QWidget*>()) {
    const QString name = w->objectName();
    // A widget is bound only if its name is already a key in PanelState.
    if (name.isEmpty() || !state_.Has(FromQ(name))) continue;
    const ControlDef* def = nullptr;
    const std::string key = FromQ(name);
    // The widget also needs an entry in ControlTable; MenuCheck entries are skipped here because
    // menu items are bound through BindAction.
    for (const ControlDef& c : ControlTable())
      if (c.name == key) def = &c;
    if (!def || def->kind == ControlKind::MenuCheck) continue;
    // QHash::insert replaces any earlier widget with the same name, so Load reaches only the
    // widget bound last under that name.
    widgets_.insert(name, w);
    tabs_.insert(w, tab);
    LoadInto(w, key);
    ++bound;
    if (auto* radio = qobject_cast<QRadioButton*>(w)) {
      // Only the radio that becomes ticked stores "真"; unticking stores nothing.
      connect(radio, &QRadioButton::toggled, this, [this, radio](bool on) {
        if (on) Store(radio, "真");
      });
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
      connect(box, &QCheckBox::toggled, this,
              [this, box](bool on) { Store(box, on ? "真" : "假"); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
      // An index of -1, as after the combo is cleared, stores nothing.
      connect(combo, &QComboBox::currentIndexChanged, this, [this, combo](int index) {
        if (index >= 0) Store(combo, std::to_string(index));
      });
    } else if (auto* date = qobject_cast<QDateEdit*>(w)) {
      // The date is stored in yyyy-MM-dd, the same format LoadInto parses.
      connect(date, &QDateEdit::dateChanged, this, [this, date](QDate d) {
        Store(date, FromQ(d.toString(QStringLiteral("yyyy-MM-dd"))));
      });
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
      connect(edit, &QLineEdit::textChanged, this,
              [this, edit](const QString& text) { Store(edit, FromQ(text)); });
    } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
      // This signal carries no text, so the whole content is read and converted with FromQLines
      // before comparing and storing.
      connect(text, &QPlainTextEdit::textChanged, this,
              [this, text] { Store(text, FromQLines(text->toPlainText())); });
    }
  }
  return bound;
}

void PanelBinder::BindAction(QAction* action) {
  // The PanelState key is derived from the caption; it becomes the objectName so that Store and
  // Load find the action under that key.
  const std::string key = PanelState::MenuKey(FromQ(action->text()));
  if (!state_.Has(key)) return;
  action->setObjectName(ToQ(key));
  // The action is made checkable before LoadInto, because Qt ignores setChecked on an action that
  // is not checkable.
  action->setCheckable(true);
  widgets_.insert(action->objectName(), action);
  LoadInto(action, key);
  connect(action, &QAction::toggled, this,
          [this, action](bool on) { Store(action, on ? "真" : "假"); });
}

void PanelBinder::Load(const QString& name) {
  // Names that were never bound, and widgets already destroyed (the QPointer reads null), leave
  // nothing to load.
  QObject* w = widgets_.value(name);
  if (w) LoadInto(w, FromQ(name));
}

void PanelBinder::LoadInto(QObject* w, const std::string& name) {
  const std::string value = state_.Get(name);
  // Signals stay on so the tabs' own couplings follow; Store ignores what loading causes.
  bool wasLoading = std::exchange(loading_, true);
  // QAction is not a widget, so it gets its own branch; radios and check boxes share the
  // QAbstractButton branch. The exchange above restores the previous flag, so a load nested inside
  // another load does not clear it too early.
  if (auto* action = qobject_cast<QAction*>(w)) {
    action->setChecked(value == "真");
  } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
    button->setChecked(value == "真");
  } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
    // Combos load from the numeric reading of the value, which matches the index string that Store
    // writes.
    combo->setCurrentIndex(static_cast<int>(state_.Number(name)));
  } else if (auto* date = qobject_cast<QDateEdit*>(w)) {
    date->setDate(QDate::fromString(ToQ(value), QStringLiteral("yyyy-MM-dd")));
  } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
    // Text is set only when it differs, because setText on equal text would still reset the caret
    // and selection.
    if (FromQ(edit->text()) != value) edit->setText(ToQ(value));
  } else if (auto* text = qobject_cast<QPlainTextEdit*>(w)) {
    if (FromQLines(text->toPlainText()) != value) text->setPlainText(ToQLines(value));
  }
  loading_ = wasLoading;
}

}  // namespace velnor
