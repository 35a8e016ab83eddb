// Qt's own words (the standard buttons, the file dialogs, the questions they ask) in Chinese, as
// the rest of the window speaks.
#pragma once

class QCoreApplication;

namespace velnor {

// Loads the distribution's Chinese translation of Qt into the application; false when it is not
// installed (Qt's words then stay English).
bool InstallQtChinese(QCoreApplication& app);

}  // namespace velnor
