// Tab 1: new main names and extensions built from a kept, fixed or numbered text.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/tabs/panel_tabs.h"

namespace velnor {
namespace {

// The four modes of one part of the name, in mode order, and the new text modes 2 and 3 use.
struct PartControls {
  const char16_t* group;
  const char16_t* title;
  const char16_t* radios[4];
  const char16_t* text;
};

constexpr PartControls kMainName = {
    u"分组框设置主名",
    u"设置主名(前缀)",
    {u"单选框前缀不变", u"单选框原前缀递增", u"单选框新前缀递增", u"单选框前缀统一"},
    u"编辑框新前缀"};

constexpr PartControls kExtension = {
    u"分组框设置扩展名",
    u"设置扩展名(后缀)",
    {u"单选框后缀不变", u"单选框原后缀递增", u"单选框新后缀递增", u"单选框后缀统一"},
    u"编辑框新后缀"};

QString Q(const char16_t* text) { return QString::fromUtf16(text); }

QGroupBox* BuildPart(TabBuilder& b, const PartControls& part) {
  auto* box = new QGroupBox(Q(part.title), b.box());
  Name(box, part.group);
  auto* column = new QVBoxLayout(box);
  column->setSpacing(4);
  for (int mode = 0; mode < 3; ++mode) column->addWidget(b.Radio(part.radios[mode]));
  // The last caption ends with a colon: the new text follows it on the same line.
  auto* fixed = new QHBoxLayout;
  fixed->addWidget(b.Radio(part.radios[3]));
  QLineEdit* text = b.Edit(part.text);
  // Takes what the radio leaves of the group's width rather than widening the tab.
  text->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  text->setMinimumWidth(80);
  fixed->addWidget(text, 1);
  column->addLayout(fixed);
  column->addStretch(1);
  return box;
}

// How the number is written and where it and the extra text go.
QGroupBox* BuildNumbering(TabBuilder& b) {
  auto* box = new QGroupBox(QStringLiteral("设置递增的执行方式"), b.box());
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(4);

  auto* numbers = new QHBoxLayout;
  numbers->addWidget(b.Label(QStringLiteral("开始值：")));
  numbers->addWidget(b.Edit(u"编辑框数字起始值", 6));
  numbers->addSpacing(8);
  numbers->addWidget(b.Label(QStringLiteral("增加值：")));
  numbers->addWidget(b.Edit(u"编辑框数字间隔值", 4));
  numbers->addSpacing(8);
  numbers->addWidget(b.Label(QStringLiteral("零位数：")));
  numbers->addWidget(b.Edit(u"编辑框数字位数", 3));
  numbers->addStretch(1);
  grid->addLayout(numbers, 0, 0, 1, 2);

  grid->addWidget(b.Check(u"选择框递增字母"), 1, 0);
  grid->addWidget(b.Check(u"选择框递增大写"), 1, 1);
  grid->addWidget(b.Check(u"选择框数位相等"), 2, 0);
  grid->addWidget(b.Check(u"选择框数字到金额"), 2, 1);
  grid->addWidget(b.Check(u"选择框递增左边"), 3, 0);
  grid->addWidget(b.Check(u"选择框数字到繁体"), 3, 1);

  auto* extra = new QHBoxLayout;
  extra->addWidget(b.Label(QStringLiteral("额外附加的文本：")));
  extra->addWidget(b.Edit(u"编辑框附加的文本", 10));
  extra->addSpacing(8);
  extra->addWidget(b.Check(u"选择框附加于左边"));
  extra->addStretch(1);
  grid->addLayout(extra, 4, 0, 1, 2);
  grid->setRowStretch(5, 1);
  return box;
}

}  // namespace

QGroupBox* BuildIncrementTab(TabContext&) {
  // The tab's own box carries the numbering group's name the panel sizes by; the three groups
  // the user sees sit inside it.
  TabBuilder b(kTabIncrement);
  b.box()->setFlat(true);
  auto* layout = new QHBoxLayout(b.box());
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildPart(b, kMainName));
  layout->addWidget(BuildPart(b, kExtension));
  layout->addWidget(BuildNumbering(b), 1);
  return b.box();
}

}  // namespace velnor
