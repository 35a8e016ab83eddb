/*
 * Builds the clear tab: the shared name-target row, then a grid of check boxes named by width
 * class and character kind, two letter-case boxes, and a link that pops up an example telling
 * full-width from half-width.
 */
#include <QGridLayout>
#include <QVBoxLayout>

#include "core/notices.h"
#include "shell/tabs/name_target_row.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// One row per width class (the "every character" box first), then the two letter cases and
// the example that tells full-width from half-width.
QGroupBox* BuildClearTab(TabContext& ctx) {
  TabBuilder b(kTabClear);
  auto* page = new QVBoxLayout(b.box());
  page->addWidget(NameTargetRow(b, u"清除"));

  auto* grid = new QGridLayout;
  grid->setHorizontalSpacing(18);
  int row = 0;
  for (const QString& width : {QStringLiteral("全角"), QStringLiteral("半角")}) {
    int column = 0;
    for (const QString& what : {QStringLiteral("字符"), QStringLiteral("数字"), QStringLiteral("字母"),
                               QStringLiteral("符号")}) {
      // The name joins the two words: width 全角 and kind 数字 give 选择框清除全角数字. Row 0 holds the
      // full-width boxes, row 1 the half-width ones.
      const QString name = QStringLiteral("选择框清除") + width + what;
      grid->addWidget(b.Check(name), row, column++);
    }
    ++row;
  }
  grid->addWidget(b.Check(u"选择框清除大写字母"), row, 0);
  grid->addWidget(b.Check(u"选择框清除小写字母"), row, 1);
  Notices& notices = ctx.ws.notices;
  QLabel* example = b.Link(QStringLiteral("全半角示例"), [&notices] {
    notices.ShowMessageBox(
        "半角举例：1aA!\r\n全角举例：１ａＡ！\r\n\r\n"
        "总的来说，全角字符一般是两个字节，而半角字符则一般只有一个字节，也就是说全角字符比半角字符在"
        "内存中的存储尺寸大，而实际上在表面看来，全角字符也比半角字符大，并且都很粗黑。",
        {MessageButtons::Ok, MessageIcon::Information}, "全半角示例");
  });
  Name(example, u"链接框清除全半角示例");
  // Column 2 of this last row stays empty, so the link sits under the 符号 column.
  grid->addWidget(example, row, 3);
  grid->setColumnStretch(4, 1);
  page->addLayout(grid);
  page->addStretch(1);
  return b.box();
}

}  // namespace velnor
