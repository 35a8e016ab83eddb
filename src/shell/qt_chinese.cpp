/*
 * Loads Qt's own Chinese qtbase translations and installs them for the whole application.
 */
#include "shell/qt_chinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace velnor {

bool InstallQtChinese(QCoreApplication& app) {
  // Kept by the application for its whole life.
  auto* translator = new QTranslator(&app);
  // The translator is parented to the application; when loading fails it is deleted and false is
  // returned.
  if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete translator;
    return false;
  }
  return QCoreApplication::installTranslator(translator);
}

}  // namespace velnor
