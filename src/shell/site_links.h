// Where the program's web pages live: set per deployment.
#pragma once

#include <QString>

namespace velnor {

inline QString ReleasePageUrl() { return QStringLiteral("https://velnor.example.org/releases"); }
inline QString StudioSiteUrl() { return QStringLiteral("https://velnor.example.org"); }
inline QString BlogUrl() { return QStringLiteral("https://velnor.example.org/blog"); }

}  // namespace velnor
