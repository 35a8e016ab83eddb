#include <QApplication>
#include <QStringList>

#include "shell/main_window.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  velnor::MainWindow window;
  window.show();
  // `velnor PATH`: the arguments joined into one path; a folder is read, a file's folder likewise.
  QStringList args = QApplication::arguments();
  args.removeFirst();
  if (!args.isEmpty()) window.OpenCommandLinePath(args.join(QLatin1Char(' ')));
  return app.exec();
}
