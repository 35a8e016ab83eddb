#include <QDateTime>
#include <QGridLayout>

#include "shell/tabs/panel_tabs.h"

namespace velnor {

using namespace Qt::StringLiterals;

namespace {

// A right click switches a date box between its drop-down calendar and its up/down spinner.
void SwitchStyleOnRightClick(QDateEdit* date) {
  date->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(date, &QWidget::customContextMenuRequested, date,
                   [date] { date->setCalendarPopup(!date->calendarPopup()); });
}

// One row of the grid: the block of one time kind (创建, 访问 or 修改).
void AddBlock(TabBuilder& b, QGridLayout* grid, int row, const QString& kind) {
  const QString enable = u"选择框修改"_s + kind + u"时间"_s;
  const QString prefix = kind + u"时间_"_s;
  auto* enabled = b.Check(enable);
  QDateEdit* date = b.Date(u"日期框"_s + prefix + u"日期"_s);
  SwitchStyleOnRightClick(date);
  auto* keepDate = b.Check(u"选择框"_s + prefix + u"不改日期"_s);

  grid->addWidget(enabled, row, 0);
  grid->addWidget(date, row, 1);
  grid->addWidget(keepDate, row, 2);

  // Hour, minute, second and millisecond, each followed by its unit.
  struct Part {
    const char16_t* name;
    const char16_t* unit;
    int chars;
  };
  static constexpr Part kParts[] = {
      {u"小时", u"时", 2}, {u"分钟", u"分", 2}, {u"秒", u"秒", 2}, {u"毫秒", u"毫", 3}};
  QLineEdit* edits[4];
  int column = 3;
  for (int i = 0; i < 4; ++i) {
    edits[i] = b.Edit(u"编辑框"_s + prefix + QString::fromUtf16(kParts[i].name), kParts[i].chars);
    grid->addWidget(edits[i], row, column++);
    grid->addWidget(b.Label(QString::fromUtf16(kParts[i].unit)), row, column++);
  }

  // Today and the time of day to the second; the milliseconds stay as they are.
  QLabel* now = b.Link(u"读电脑时间"_s, [date, edits] {
    const QDateTime t = QDateTime::currentDateTime();
    date->setDate(t.date());
    edits[0]->setText(QString::number(t.time().hour()));
    edits[1]->setText(QString::number(t.time().minute()));
    edits[2]->setText(QString::number(t.time().second()));
  });
  Name(now, QString(u"读电脑时间_"_s + kind + u"时间"_s));
  grid->addWidget(now, row, column + 1);

  // A kept date makes the date box meaningless, so it is greyed.
  auto couple = [date, keepDate] { date->setEnabled(!keepDate->isChecked()); };
  QObject::connect(keepDate, &QCheckBox::toggled, date, couple);
  couple();
}

}  // namespace

QGroupBox* BuildTimeTab(TabContext&) {
  TabBuilder b(kTabTimes);
  auto* grid = new QGridLayout(b.box());
  grid->setHorizontalSpacing(6);
  int row = 0;
  for (const char16_t* kind : {u"创建", u"访问", u"修改"})
    AddBlock(b, grid, row++, QString::fromUtf16(kind));
  grid->setColumnMinimumWidth(11, 12);
  grid->addWidget(b.Label(u"说明：只修改勾选的时间项目；时间部分为空的保留原值"_s), row, 0, 1, -1);
  grid->setColumnStretch(13, 1);
  return b.box();
}

}  // namespace velnor
