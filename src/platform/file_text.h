// The texts the list columns show for a file's size, type, attributes and times.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/fs.h"

namespace velnor {

// "1023 B", "1 KB", "1023 KB", "1 MB", "1GB", "1 TB": truncated, no separators.
std::string SizeText(std::int64_t size);
// "无格式文件" for no extension; the MIME database's description (Chinese where it has one);
// else the upper-case extension followed by " 文件". Cached per extension.
std::string TypeText(std::string_view extension);
// The desktop icon theme's name for the icon of a file with this extension ("text-plain",
// "image-png"; "unknown" when the MIME database knows none), or "folder". Cached per extension.
std::string IconNameOf(std::string_view extension, bool isFolder);
// Names of the set bits among read-only, hidden, system, folder, archive, joined by ",".
std::string AttributeText(int bits);
// "星期三,2008年5月14日9时5分7秒120毫秒".
std::string FileTimeText(const CalendarTime& t);

}  // namespace velnor
