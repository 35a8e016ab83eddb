/*
 * Maps ID3v1 genre numbers to names and back through one fixed table whose index is the genre
 * number. A name lookup compares ASCII-lowercased texts, first against the table and then against
 * a short alias list, so "rock" and "ROCK" find the same number and other spellings resolve to a
 * table index. Each lookup scans linearly and lowercases both sides on every compare.
 */
#include "tags/id3_genres.h"

#include <array>

#include "platform/text.h"

namespace velnor {

namespace {

// A name's position is its stored number: the first entry is 0 and the last is 191, so numbers 192
// and up have no name here.
constexpr std::array<std::string_view, 192> kGenres = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "Alt. Rock", "Bass", "Soul", "Punk",
    "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic",
    "Darkwave", "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream",
    "Southern Rock", "Comedy", "Cult", "Gangsta Rap", "Top 40", "Christian Rap", "Pop/Funk",
    "Jungle", "Native American", "Cabaret", "New Wave", "Psychedelic", "Rave", "Showtunes",
    "Trailer", "Lo-Fi", "Tribal", "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical",
    "Rock & Roll", "Hard Rock", "Folk", "Folk-Rock", "National Folk", "Swing", "Fast-Fusion",
    "Bebop", "Latin", "Revival", "Celtic", "Bluegrass", "Avantgarde", "Gothic Rock",
    "Progressive Rock", "Psychedelic Rock", "Symphonic Rock", "Slow Rock", "Big Band", "Chorus",
    "Easy Listening", "Acoustic", "Humour", "Speech", "Chanson", "Opera", "Chamber Music",
    "Sonata", "Symphony", "Booty Bass", "Primus", "Porn Groove", "Satire", "Slow Jam", "Club",
    "Tango", "Samba", "Folklore", "Ballad", "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet",
    "Punk Rock", "Drum Solo", "A Cappella", "Euro-House", "Dance Hall", "Goa", "Drum & Bass",
    "Club-House", "Hardcore", "Terror", "Indie", "BritPop", "Afro-Punk", "Polsk Punk", "Beat",
    "Christian Gangsta Rap", "Heavy Metal", "Black Metal", "Crossover", "Contemporary Christian",
    "Christian Rock", "Merengue", "Salsa", "Thrash Metal", "Anime", "JPop", "Synthpop",
    "Abstract", "Art Rock", "Baroque", "Bhangra", "Big Beat", "Breakbeat", "Chillout",
    "Downtempo", "Dub", "EBM", "Eclectic", "Electro", "Electroclash", "Emo", "Experimental",
    "Garage", "Global", "IDM", "Illbient", "Industro-Goth", "Jam Band", "Krautrock", "Leftfield",
    "Lounge", "Math Rock", "New Romantic", "Nu-Breakz", "Post-Punk", "Post-Rock", "Psytrance",
    "Shoegaze", "Space Rock", "Trop Rock", "World Music", "Neoclassical", "Audiobook",
    "Audio Theatre", "Neue Deutsche Welle", "Podcast", "Indie Rock", "G-Funk", "Dubstep",
    "Garage Rock", "Psybient",
};

// Spellings other taggers use for the same numbers.
struct Alias {
  std::string_view name;
  int number;
};
// Each alias number is an index into kGenres; the table is searched first, so an alias only
// matters for spellings the table lacks.
constexpr Alias kAliases[] = {
    {"AlternRock", 40}, {"Alternative Rock", 40}, {"Hip Hop", 7}, {"Rock 'n' Roll", 78},
    {"Rock and Roll", 78}, {"Synth-pop", 147}, {"Psychadelic", 67},
};

}  // namespace

std::string_view Id3v1GenreName(int n) {
  // Negative numbers and those from 192 up give the empty view; 255, which the ID3v1 code uses for
  // no genre, is one of them.
  if (n < 0 || n >= static_cast<int>(kGenres.size())) return {};
  return kGenres[static_cast<std::size_t>(n)];
}

int Id3v1GenreNumber(std::string_view name) {
  // Only ASCII letters are folded; "hip hop" misses the table's "Hip-Hop" and is found through the
  // alias list instead.
  std::string key = AsciiLower(name);
  for (std::size_t i = 0; i < kGenres.size(); ++i)
    if (AsciiLower(kGenres[i]) == key) return static_cast<int>(i);
  for (const Alias& a : kAliases)
    if (AsciiLower(a.name) == key) return a.number;
  // The ID3v1 writer turns this -1 into byte 255.
  return -1;
}

}  // namespace velnor
