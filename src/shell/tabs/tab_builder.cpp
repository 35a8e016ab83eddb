#include "shell/tabs/tab_builder.h"

#include <QButtonGroup>
#include <QFontMetrics>

#include "core/panel_state.h"
#include "shell/qt_text.h"

namespace velnor {

void Name(QWidget* widget, QStringView name) { widget->setObjectName(name.toString()); }

TabBuilder::TabBuilder(QStringView groupName, const QString& title) : box_(new QGroupBox(title)) {
  Name(box_, groupName);
}

QCheckBox* TabBuilder::Check(QStringView name, const QString& caption) {
  auto* w = new QCheckBox(caption, box_);
  Name(w, name);
  return w;
}

QRadioButton* TabBuilder::Radio(QStringView name, const QString& caption) {
  auto* w = new QRadioButton(caption, box_);
  Name(w, name);
  std::string group;
  const std::string key = FromQ(name.toString());
  for (const ControlDef& c : ControlTable())
    if (c.name == key) group = c.group;
  QButtonGroup*& g = groups_[group];
  if (!g) g = new QButtonGroup(box_);
  g->addButton(w);
  return w;
}

QComboBox* TabBuilder::Combo(QStringView name, const QStringList& items) {
  auto* w = new QComboBox(box_);
  Name(w, name);
  w->addItems(items);
  return w;
}

QLineEdit* TabBuilder::Edit(QStringView name, int chars) {
  auto* w = new QLineEdit(box_);
  Name(w, name);
  if (chars > 0) {
    QFontMetrics fm(w->font());
    w->setFixedWidth(fm.horizontalAdvance(QLatin1Char('0')) * chars + 16);
  }
  return w;
}

QDateEdit* TabBuilder::Date(QStringView name) {
  auto* w = new QDateEdit(box_);
  Name(w, name);
  w->setCalendarPopup(true);
  w->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
  return w;
}

QLabel* TabBuilder::Label(const QString& text) { return new QLabel(text, box_); }

QLabel* TabBuilder::Link(const QString& caption, std::function<void()> onClick) {
  auto* w = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()), box_);
  w->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
  QObject::connect(w, &QLabel::linkActivated, w, [onClick = std::move(onClick)] {
    if (onClick) onClick();
  });
  return w;
}

void TabBuilder::PreviewOnlyWhenTicked(QWidget* control, QStringView checkName) {
  control->setProperty("previewWhenTicked", checkName.toString());
}

}  // namespace velnor
