// Writes the program's icon as PNG pictures for the hicolor icon theme, painted by the same code
// as the window's icon (PaintAppGlyph), so the installed icons and the window's agree:
//     make_icons FOLDER
// writes FOLDER/hicolor/SIZExSIZE/apps/org.velnor.Velnor.png for the sizes 16, 24, 32, 48, 64,
// 128 and 256; run from the source folder as `make_icons resources/icons` it renews the pictures
// kept in the repository next to the scalable resources/icons/org.velnor.Velnor.svg. It needs no
// display (Qt's offscreen platform); the output is the same on every run.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>

#include "shell/app_icon.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_icons FOLDER\n");
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QString side = QString::number(size);
    const QString apps = folder + QStringLiteral("/hicolor/") + side + QLatin1Char('x') + side +
                         QStringLiteral("/apps");
    if (!QDir().mkpath(apps)) {
      std::fprintf(stderr, "make_icons: cannot create %s\n", qPrintable(apps));
      return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    velnor::PaintAppGlyph(painter, size);
    painter.end();
    const QString path = apps + QStringLiteral("/org.velnor.Velnor.png");
    if (!image.save(path, "PNG")) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(path));
      return 1;
    }
    std::printf("%s\n", qPrintable(path));
  }
  return 0;
}
