// The face name of a font file.
#pragma once

#include <string>
#include <string_view>

namespace velnor {

// Family name of the first face in the file: the Chinese name the font carries if it has one,
// else its English name. Empty when the file is not a font.
std::string FontFaceName(std::string_view path);

}  // namespace velnor
