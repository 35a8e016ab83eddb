#include <QApplication>
#include <QStringList>

#include "shell/main_window.h"
#include "shell/qt_chinese.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The installed desktop entry's name: desktops match the window to its entry and icon by it.
  QGuiApplication::setDesktopFileName(QStringLiteral("org.velnor.Velnor"));
  velnor::InstallQtChinese(app);
  velnor::MainWindow window;
  QStringList args = QApplication::arguments();
  args.removeFirst();
  window.Start(args);
  return app.exec();
}
