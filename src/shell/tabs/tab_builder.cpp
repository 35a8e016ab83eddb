/*
 * Builds tab widgets from the control table by name: the caption, the items, the radio group and
 * the preview mark are all looked up from a control's name. Every widget is parented to the tab's
 * group box. FindControl indexes the table once into a map, and Control asserts that the name
 * exists.
 */
#include "shell/tabs/tab_builder.h"

#include <QButtonGroup>
#include <QFontMetrics>

#include "core/panel_state.h"
#include "shell/qt_text.h"
#include "tabs/catalogue.h"

namespace velnor {

void Name(QWidget* widget, QStringView name) { widget->setObjectName(name.toString()); }

namespace {

const ControlDef* FindControl(QStringView name) {
  // Built on the first call and kept for the program's life. It holds pointers into
  // ControlTable(), whose entries must stay put. With duplicate names the first entry wins, since
  // emplace ignores later ones.
  static const std::map<std::string, const ControlDef*, std::less<>> byName = [] {
    std::map<std::string, const ControlDef*, std::less<>> m;
    for (const ControlDef& c : ControlTable()) m.emplace(c.name, &c);
    return m;
  }();
  auto it = byName.find(FromQ(name.toString()));
  return it == byName.end() ? nullptr : it->second;
}

// A box, radio or combo box the table lacks is a fault of the program: it shows no caption.
const ControlDef& Control(QStringView name) {
  static const ControlDef kNone{};
  const ControlDef* def = FindControl(name);
  Q_ASSERT_X(def, "TabBuilder", "no control of that name");
  // Without the assert, an unknown name yields the default-constructed kNone, which gives no
  // caption and no items.
  return def ? *def : kNone;
}

// Marks a control whose change starts the instant preview only while a box is ticked; the
// panel binder reads the mark.
template <class W>
W* Marked(W* w, QStringView name) {
  const ControlDef* def = FindControl(name);
  // Only a non-empty previewWhenTicked sets the property; otherwise the widget carries none.
  if (def && !def->previewWhenTicked.empty())
    w->setProperty("previewWhenTicked", ToQ(def->previewWhenTicked));
  return w;
}

}  // namespace

TabBuilder::TabBuilder(int tab) : box_(new QGroupBox(ToQ(Tab(tab).title))) {
  box_->setObjectName(ToQ(Tab(tab).boxName));
}

QCheckBox* TabBuilder::Check(QStringView name) {
  auto* w = new QCheckBox(ToQ(Control(name).caption), box_);
  Name(w, name);
  return Marked(w, name);
}

QRadioButton* TabBuilder::Radio(QStringView name) {
  const ControlDef& control = Control(name);
  auto* w = new QRadioButton(ToQ(control.caption), box_);
  Name(w, name);
  // The reference creates a null slot the first time a group is seen, so the first radio of each
  // group makes its QButtonGroup, owned by the box.
  QButtonGroup*& g = groups_[control.group];
  if (!g) g = new QButtonGroup(box_);
  g->addButton(w);
  return w;
}

QComboBox* TabBuilder::Combo(QStringView name) {
  auto* w = new QComboBox(box_);
  Name(w, name);
  for (const std::string& item : Control(name).items) w->addItem(ToQ(item));
  return w;
}

QLineEdit* TabBuilder::Edit(QStringView name, int chars) {
  auto* w = new QLineEdit(box_);
  Name(w, name);
  if (chars > 0) {
    QFontMetrics fm(w->font());
    // The width is the advance of '0' times chars, plus 16; for example, a 7-pixel digit with
    // chars 4 gives 44.
    w->setFixedWidth(fm.horizontalAdvance(QLatin1Char('0')) * chars + 16);
  }
  return Marked(w, name);
}

QDateEdit* TabBuilder::Date(QStringView name) {
  auto* w = new QDateEdit(box_);
  Name(w, name);
  w->setCalendarPopup(true);
  w->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return Marked(w, name);
}

QLabel* TabBuilder::Label(const QString& text) { return new QLabel(text, box_); }

QLabel* TabBuilder::Link(const QString& caption, std::function<void()> onClick) {
  auto* w = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()), box_);
  w->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  // Using w as the context ends the connection with the label; an empty onClick does nothing.
  QObject::connect(w, &QLabel::linkActivated, w, [onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
  return w;
}

}  // namespace velnor
