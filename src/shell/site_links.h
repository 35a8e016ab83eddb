// Where the program's web pages live: set per deployment.
#pragma once

#include <QString>
#include <QtGlobal>

namespace velnor {

inline QString ReleasePageUrl() { return QStringLiteral("https://velnor.example.org/releases"); }
inline QString StudioSiteUrl() { return QStringLiteral("https://velnor.example.org"); }
inline QString BlogUrl() { return QStringLiteral("https://velnor.example.org/blog"); }
// Where a newer version is downloaded from, offered when the update check finds one.
inline QString DownloadPageUrl() { return QStringLiteral("https://velnor.example.org/blog/download"); }
// The page the update check reads the latest version from: the release page, unless
// VELNOR_UPDATE_URL names another (tests, packagers' mirrors).
inline QString UpdateCheckUrl() {
  QString url = qEnvironmentVariable("VELNOR_UPDATE_URL");
  return url.isEmpty() ? ReleasePageUrl() : url;
}

}  // namespace velnor
