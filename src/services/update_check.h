// Whether a newer version has been published: the version text is cut out of the release page
// and compared with the running one, and the user is told. The page itself is fetched by the
// window (HttpFetch); this part knows no network.
#pragma once

#include <string>
#include <string_view>

#include "core/notices.h"

namespace velnor {

// The running version, as the window title shows it.
inline constexpr std::string_view kRunningVersion = "2.0.0.0115";

// Negative, zero or positive as `a` is older than, the same as or newer than `b`. Both are cut or
// padded to four parts at "."; a part is compared run by run, runs of digits as numbers (10
// after 2, 0115 the same as 115) and before any letters, other runs as bytes; a missing or
// shorter part comes first ("0115" before "0115b"). The order is total, so versions sort.
int CompareVersions(std::string_view a, std::string_view b);

// The version text after the marker "最新版本：" up to the line break, less the four bytes
// that close it on the page. Empty when the page carries none, or when what stands there does not
// look like a version (letters, digits, ".", "-", "_", beginning with a digit).
std::string LatestVersionFromPage(std::string_view page);

// The version rebuilt from its four parts: parts 2 to 4 are joined with "." only when not empty.
std::string VersionText(std::string_view version);

enum class UpdateOutcome { Failed, Newer, UpToDate };

// The balloon that a check from the menu starts with; a silent check says nothing.
void AnnounceUpdateCheck(Notices& notices, bool manual);

// Tells the user what the fetched page says: a popup with `downloadLink` when a newer version is
// out (silent checks too); otherwise a balloon, for checks from the menu only. `page` holds the
// bytes as fetched, UTF-8 or GB18030; an empty page is a failed fetch.
UpdateOutcome ReportUpdateCheck(Notices& notices, std::string_view page,
                                std::string_view running, bool manual,
                                const std::string& downloadLink);

}  // namespace velnor
