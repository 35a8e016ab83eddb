#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/qt_text.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

using namespace Qt::StringLiterals;

// Folders are joined with "/" here, so the tip shows that separator, as the initial template
// does.
constexpr char16_t kPathTip[] =
    u"允许使用元变量，应用本功能板块必需的元变量分别为"
    u"[父目录]、[父父目录]、[主名]、[文件名]等。\r\n"
    u"其中[父目录]与[父父目录]返回的目录路径尾部不包含“/”斜杠号，"
    u"如果在父目录的后边还要加上自定义目录路径如主名，"
    u"就必须在两者中间加上“/”斜杠号，结果如：[父目录]/[主名]。\r\n"
    u"允许给出不存在的(单层或多层)目录，程序会自动创建它。";

// Reads as one sentence: 指定新目录路径：[template] 然后 [operation] 到该目录下.
QGroupBox* BuildPathTab(TabContext& ctx) {
  TabBuilder b(kTabPath);
  auto* column = new QVBoxLayout(b.box());
  auto* row = new QHBoxLayout;
  column->addLayout(row);
  column->addStretch(1);

  row->addWidget(b.Label(u"指定新目录路径："_s));
  row->addWidget(b.Edit(u"编辑框目录路径", 40));
  row->addWidget(b.Label(u"然后"_s));
  row->addWidget(b.Combo(u"组合框目录操作"));
  row->addWidget(b.Label(u"到该目录下"_s));
  row->addSpacing(16);

  // The tip's text is kept in a hidden label, where the link reads it.
  QLabel* tipText = b.Label(QString::fromUtf16(kPathTip));
  Name(tipText, u"标签帮助之路径");
  tipText->hide();
  QLabel* tip = b.Link(u"小贴士"_s, [tipText, &ws = ctx.ws] {
    ws.notices.ShowTipsPopup("Velnor小贴士 - 路径板块", FromQ(tipText->text()), {}, {});
  });
  Name(tip, u"帮助之路径");
  row->addWidget(tip);
  row->addStretch(1);
  return b.box();
}

}  // namespace velnor
