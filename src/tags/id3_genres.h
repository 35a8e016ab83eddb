// The ID3v1 genre list (with the Winamp extensions that every player knows).
#pragma once

#include <string_view>

namespace velnor {

// Name of genre number n; empty when n is not in the list.
std::string_view Id3v1GenreName(int n);
// Number of a genre name (ASCII case ignored); -1 when the name is not in the list.
int Id3v1GenreNumber(std::string_view name);

}  // namespace velnor
