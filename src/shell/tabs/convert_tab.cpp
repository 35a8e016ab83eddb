#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "shell/tabs/name_target_row.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

// The four conversions in the order they are applied, each with its "no conversion" item
// first; the connectors of the reference form sit beside the code conversion they serve.
QGroupBox* BuildConvertTab(TabContext&) {
  TabBuilder b(u"分组框转换", QStringLiteral("转换"));
  auto* page = new QVBoxLayout(b.box());
  page->addWidget(NameTargetRow(b, u"转换", u"单选框转换写扩展名"));

  auto* modes = new QGridLayout;
  modes->setHorizontalSpacing(12);
  modes->addWidget(b.Combo(u"组合框数字到汉字",
                           {QStringLiteral("不转换数字"), QStringLiteral("数字到常规简体模式"),
                            QStringLiteral("数字到常规繁体模式"), QStringLiteral("数字到金额简体模式"),
                            QStringLiteral("数字到金额繁体模式")}),
                   0, 0);
  modes->addWidget(b.Combo(u"组合框字母大小写", {QStringLiteral("不转换字母"),
                                                 QStringLiteral("字母到大写"),
                                                 QStringLiteral("字母到小写")}),
                   0, 1);
  modes->addWidget(b.Combo(u"组合框汉字大小写", {QStringLiteral("不转换繁简"),
                                                 QStringLiteral("简体到繁体"),
                                                 QStringLiteral("繁体到简体")}),
                   0, 2);
  modes->addWidget(
      b.Combo(u"组合框内码转换",
              {QStringLiteral("不转换内码"), QStringLiteral("ANSI转UNICODE"),
               QStringLiteral("ANSI转UNICODE网络"), QStringLiteral("ANSI转UTF8"),
               QStringLiteral("ANSI转USC2"), QStringLiteral("USC2转ANSI"),
               QStringLiteral("UNICODE转ANSI"), QStringLiteral("UNICODE网路转ANSI"),
               QStringLiteral("UNICODE转UTF8"), QStringLiteral("UTF8转ANSI"),
               QStringLiteral("UTF8转UNICODE")}),
      1, 0);

  auto* connectors = new QFrame(b.box());
  Name(connectors, u"外形框连接符");
  connectors->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(connectors);
  row->setContentsMargins(8, 2, 8, 2);
  row->addWidget(b.Label(QStringLiteral("连接符  头：")));
  row->addWidget(b.Edit(u"编辑框头连接符", 5));
  row->addSpacing(8);
  row->addWidget(b.Label(QStringLiteral("尾：")));
  row->addWidget(b.Edit(u"编辑框尾连接符", 5));
  row->addStretch(1);
  modes->addWidget(connectors, 1, 1, 1, 2);
  modes->setColumnStretch(3, 1);
  page->addLayout(modes);
  page->addStretch(1);
  return b.box();
}

}  // namespace velnor
