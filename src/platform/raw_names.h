// Names on disk that are not UTF-8 (archives made on Windows, sticks mounted with another code
// page, files copied over SMB) keep their exact bytes inside the program's text: each byte of
// 0x80 or more of such a name is held as one four-byte GB18030 code from the range no Unicode
// character uses. Such a code can neither meet nor be taken for a real character, the character
// walk counts it as one character, and the disk edge gives the byte back unchanged.
#pragma once

#include <string>
#include <string_view>

namespace velnor {

// Whether the character at `at` of `text` is a kept byte.
bool IsKeptByteAt(std::string_view text, std::size_t at);
// Whether `text` holds a byte kept this way.
bool HoldsRawBytes(std::string_view text);

// A name component as read from the disk: its internal text. A valid UTF-8 component is
// converted as any text; one that is not keeps its bytes (ASCII as it is, the rest escaped).
void AppendDiskComponent(std::string_view bytes, std::string& out);

// The bytes of internal text for the disk: kept bytes come back as they were, the rest of the
// text is converted to UTF-8. `out` is replaced.
void AppendDiskBytes(std::string_view text, std::string& out);

// The kept bytes of `text` and its ASCII, as one byte string: the name as it is on the disk,
// for a component that holds kept bytes (such a component holds nothing else).
std::string RawBytesOf(std::string_view text);

// UTF-16 for widgets: a kept byte b becomes the lone low surrogate U+DC00 + b, which no real
// text holds, so a path goes to a widget and comes back with its bytes.
std::u16string KeptToUtf16(std::string_view text);
bool HoldsKeptUnits(std::u16string_view text);
std::string KeptFromUtf16(std::u16string_view text);

}  // namespace velnor
