// Names in the encodings of other systems: the best decoding of a name kept as bytes (it is not
// UTF-8), the text a list shows for such names, and the repair of garbled names (乱码) that were
// decoded with the wrong encoding on the way here and are now valid but wrong UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace velnor {

enum class LegacyEncoding { Auto, Gb18030, Big5, ShiftJis, EucKr, Windows1252, Cp437 };

// "GB18030", "Big5", "Shift-JIS", "EUC-KR", "Windows-1252", "CP437"; "" for Auto.
const char* LegacyEncodingName(LegacyEncoding encoding);

// The most likely encoding of bytes that are not UTF-8: of the East Asian ones that decode them
// without a fault, the one whose characters are the most common (a tie goes to ICU's
// detection, then to GB18030, Big5, Shift-JIS, EUC-KR in that order); else Windows-1252 when
// it holds every byte, else CP437, which holds any.
LegacyEncoding GuessLegacyEncoding(std::string_view bytes);

// `bytes` decoded as `encoding` (Auto: the guess) to internal text; nullopt when they are not
// valid in it or give control or private-use characters.
std::optional<std::string> DecodeLegacy(std::string_view bytes, LegacyEncoding encoding);

// The text to show for internal text that may hold kept bytes (raw_names.h): every stretch of
// kept bytes with the ASCII around it, up to a separator, decoded by its guess. Text that holds
// none comes back as it is.
std::string ShownText(std::string_view text);
// The encoding a name holding kept bytes is shown in; Auto for a name that holds none.
LegacyEncoding ShownEncoding(std::string_view name);

// The repaired text of a garbled name, nullopt when it is fine as it is:
// - a name kept as bytes: its decoding (by `forced`, else the guess);
// - a valid name whose characters map back through Windows-1252/Latin-1, CP437 or GBK to bytes
//   that decode (as UTF-8, or as `forced`, else the likeliest East Asian encoding) into common
//   characters, where the name itself holds characters garbling leaves.
// Text is internal (GB18030).
std::optional<std::string> RepairedName(std::string_view name,
                                        LegacyEncoding forced = LegacyEncoding::Auto);

}  // namespace velnor
