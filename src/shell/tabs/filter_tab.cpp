// Tab 0: the input filter that decides which collected paths become rows, and the options of
// the directory reading and of drag and drop.
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/tabs/panel_tabs.h"

namespace velnor {
namespace {

constexpr const char* kInvertText =
    "简单的说呢，过滤取反就是当该文件符合你的规定时就忽略，不读入，如应用通配符过滤这个规则【*.gif】，"
    "当取反时，所有gif文件都会被忽略，不取反的话，就只有gif文件才能读入。说的再简单点，那就是当你是"
    "公的我就说成是母的，非此即彼。";

constexpr const char* kDateModeText =
    "右击日期框可以在两种操作方式之间切换。\r\n\r\n操作方式1：弹出日历框进行宏观选择\r\n"
    "操作方式2：显示调节按钮进行微观调节";

constexpr const char* kWildcardText =
    "通配符元文本按文件名（含扩展名）过滤文件：\r\n"
    "?：代表任意一个字符，也可以什么都不代表，如【a?c】可以吻合abc和ac，但不吻合abbc；\r\n"
    "*：代表任意多个字符，如【*.gif】吻合所有gif文件，【照片*】吻合所有以“照片”开头的文件；\r\n"
    "|：分隔多个通配符，吻合其中任意一个即可，如【*.jpg|*.gif】同时吻合jpg和gif文件。\r\n"
    "勾选“模糊匹配”时，文件名中只要有一部分吻合即可，否则整个文件名都要吻合。";

// A row of controls placed side by side, left-aligned.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
  auto* row = new QHBoxLayout;
  row->setSpacing(6);
  for (QWidget* w : widgets) row->addWidget(w);
  row->addStretch(1);
  return row;
}

// The five conditions, each a line: its switch, what it compares, and its invert box.
QGroupBox* BuildInputFilter(TabBuilder& b, Notices& notices) {
  auto* box = new QGroupBox(QStringLiteral("输入过滤"), b.box());
  Name(box, u"分组框输入过滤");
  auto* grid = new QGridLayout(box);
  grid->setHorizontalSpacing(8);
  grid->setVerticalSpacing(4);

  auto popup = [&notices](const char* title, const char* text) {
    return [&notices, title, text] { notices.ShowTipsPopup(title, text, {}, {}); };
  };
  auto line = [&](int row, QWidget* condition, QHBoxLayout* what, QStringView invertName) {
    grid->addWidget(condition, row, 0);
    grid->addLayout(what, row, 1);
    grid->addWidget(b.Check(invertName), row, 2);
  };

  auto* master = b.Check(u"选择框允许过滤");
  grid->addWidget(master, 0, 0, 1, 2);
  grid->addWidget(b.Link(QStringLiteral("什么叫做取反？"), popup("过滤取反", kInvertText)), 0, 2);

  line(1, b.Check(u"选择框按属性"),
       Row({b.Check(u"选择框按属性只读"),
            b.Check(u"选择框按属性隐藏"),
            b.Check(u"选择框按属性系统"),
            b.Check(u"选择框按属性目录"),
            b.Check(u"选择框按属性存档"),
            b.Check(u"选择框包含属性")}),
       u"选择框按属性取反");

  QDateEdit* date = b.Date(u"日期框按日期");
  // Wide enough for the whole date beside either the drop-down arrow or the up-down buttons.
  date->setMinimumWidth(date->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 40);
  // A right click switches between the drop-down calendar and up-down buttons.
  date->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(date, &QWidget::customContextMenuRequested, date,
                   [date] { date->setCalendarPopup(!date->calendarPopup()); });
  line(2, b.Check(u"选择框按日期"),
       Row({b.Combo(u"组合框按日期时间类型"),
            b.Label(QStringLiteral("在")), date,
            b.Combo(u"组合框按日期日期方向"),
            b.Link(QStringLiteral("切换日期框操作？"), popup("切换日期框操作方式", kDateModeText))}),
       u"选择框按日期取反");

  line(3, b.Check(u"选择框按大小"),
       Row({b.Combo(u"组合框按大小方向"),
            b.Edit(u"编辑框按大小数值", 8),
            b.Combo(u"组合框按大小单位")}),
       u"选择框按大小取反");

  QHBoxLayout* wildcard =
      Row({b.Link(QStringLiteral("通配符元文本："), popup("通配符的作用", kWildcardText)),
           b.Edit(u"编辑框按通配元文本"),
           b.Check(u"选择框按通配区分大小写"),
           b.Check(u"选择框按通配模糊匹配")});
  wildcard->setStretch(1, 1);  // the pattern takes the room, not the space after the boxes
  wildcard->setStretch(4, 0);
  line(4, b.Check(u"选择框按通配"), wildcard, u"选择框按通配取反");

  QHBoxLayout* regex = Row({b.Edit(u"编辑框按正则元文本"),
                            b.Check(u"选择框按正则忽略大小写"),
                            b.Check(u"选择框按正则精确匹配")});
  regex->setStretch(0, 1);
  regex->setStretch(3, 0);
  line(5, b.Check(u"选择框按正则"), regex,
       u"选择框按正则取反");

  grid->setColumnStretch(1, 1);
  return box;
}

// What the directory reading and a drop collect.
QGroupBox* BuildDropControl(TabBuilder& b) {
  auto* box = new QGroupBox(QStringLiteral("拖放"), b.box());
  auto* column = new QVBoxLayout(box);
  column->setSpacing(4);
  QCheckBox* toTree = b.Check(u"选择框拖放_应用到目录树输入");
  QCheckBox* noFiles = b.Check(u"选择框拖放_忽略文件");
  QCheckBox* noFolders = b.Check(u"选择框拖放_忽略目录");
  QCheckBox* recurse = b.Check(u"选择框拖放_遍历子目录");
  QCheckBox* noTop = b.Check(u"选择框拖放_忽略首层目录");
  for (QWidget* w : {toTree, noFiles, noFolders, recurse, noTop}) column->addWidget(w);
  column->addStretch(1);

  // Ignoring both files and folders would collect nothing: ticking one unticks the other.
  QObject::connect(noFiles, &QCheckBox::toggled, noFolders, [noFolders](bool on) {
    if (on) noFolders->setChecked(false);
  });
  QObject::connect(noFolders, &QCheckBox::toggled, noFiles, [noFiles](bool on) {
    if (on) noFiles->setChecked(false);
  });
  return box;
}

}  // namespace

QGroupBox* BuildFilterTab(TabContext& ctx) {
  // The tab's own box carries the drop-control name the panel sizes by; the two groups the
  // user sees sit inside it.
  TabBuilder b(kTabFilter);
  b.box()->setFlat(true);
  auto* layout = new QHBoxLayout(b.box());
  layout->setContentsMargins(4, 4, 4, 4);
  layout->addWidget(BuildInputFilter(b, ctx.ws.notices), 1);
  layout->addWidget(BuildDropControl(b));
  return b.box();
}

}  // namespace velnor
