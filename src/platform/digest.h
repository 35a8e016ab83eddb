// MD5 digests as the placeholders show them.
#pragma once

#include <string>
#include <string_view>

namespace velnor {

// 32 upper-case hexadecimal digits of the MD5 of `bytes`; the empty input gives "0".
std::string Md5Text(std::string_view bytes);

// Md5Text of a file's whole content, read in pieces so a large file is never held in memory;
// "0" when the file is empty or cannot be read.
std::string Md5OfFile(std::string_view path);

}  // namespace velnor
