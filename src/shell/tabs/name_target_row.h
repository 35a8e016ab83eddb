// The three radios by which the name-editing tabs choose the part of the name they edit
// (whole name, main name, extension), side by side in a frame at the top of the tab.
#pragma once

#include <QFrame>
#include <QHBoxLayout>
#include <QString>
#include <QStringView>

#include "shell/tabs/tab_builder.h"

namespace velnor {

// Radios "单选框<verb>文件名", "单选框<verb>主名" and `extensionRadio` (default
// "单选框<verb>扩展名"). `frameName` names the frame where the form gives it a name.
inline QFrame* NameTargetRow(TabBuilder& b, QStringView verb, QStringView extensionRadio = {},
                             QStringView frameName = {}) {
  auto* frame = new QFrame(b.box());
  if (!frameName.isEmpty()) Name(frame, frameName);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* row = new QHBoxLayout(frame);
  row->setContentsMargins(8, 2, 8, 2);
  row->setSpacing(18);
  const QString radio = QStringLiteral("单选框") + verb.toString();
  const QString ext =
      extensionRadio.isEmpty() ? radio + QStringLiteral("扩展名") : extensionRadio.toString();
  row->addWidget(b.Radio(QString(radio + QStringLiteral("文件名"))));
  row->addWidget(b.Radio(QString(radio + QStringLiteral("主名"))));
  row->addWidget(b.Radio(ext));
  row->addStretch(1);
  return frame;
}

}  // namespace velnor
