#include "shell/main_window.h"

#include <QTreeWidget>

namespace velnor {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
  // Sources are compiled to GB18030 narrow literals; Qt texts come from UTF-16 literals.
  setWindowTitle(QString::fromUtf16(u"批量更名Velnor 2.0.0.0115"));
  auto* list = new QTreeWidget(this);
  list->setObjectName(QString::fromUtf16(u"列表框"));
  list->setHeaderLabels({QString::fromUtf16(u"文件名称"), QString::fromUtf16(u"文件预览"),
                         QString::fromUtf16(u"文件大小"), QString::fromUtf16(u"文件类型"),
                         QString::fromUtf16(u"所属目录")});
  setCentralWidget(list);
  resize(900, 600);
}

}  // namespace velnor
