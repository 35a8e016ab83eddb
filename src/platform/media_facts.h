// What a photo, a recording or a video says about itself: when it was taken, by which camera,
// its picture size, its length and its tags. Each kind of file is read by the library made for
// it (exiv2 for pictures, TagLib for audio, libavformat for video); each library is loaded the
// first time a fact it gives is asked for, so a program that asks for none never loads them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/fs.h"

namespace velnor {

// Which facts a reading needs: only the libraries that give them are asked.
enum MediaFactKinds : unsigned {
  kFactTaken = 1,     // when a photo or video was taken
  kFactCamera = 2,    // camera make and model
  kFactSize = 4,      // picture width and height
  kFactDuration = 8,  // length of a recording or video
  kFactTags = 16,     // title, artist, album, track, year, genre
  kAllMediaFacts = 31,
};

// Facts a file does not hold (or that were not asked for) stay empty. Texts are internal text.
struct MediaFacts {
  // Local time: a photo's own clock as it wrote it (EXIF, else XMP), a video's creation time
  // (stored in universal time) converted.
  std::optional<CalendarTime> taken;
  std::optional<std::string> cameraMake, cameraModel;
  // As the picture is shown: an orientation that turns it a quarter swaps the two.
  std::optional<int> width, height;
  std::optional<std::int64_t> durationMs;
  std::optional<std::string> title, artist, album, genre;
  std::optional<int> track, year;
};

class FolderHandles;

// The facts among `which` that the file at `path` holds. Never throws and never writes to the
// terminal: a file that is no regular file, of no kind the libraries know, truncated or damaged
// gives what could be read, often nothing. Only the start of a file and what its structure
// points to are read, never a whole picture or video. With `folders` the file is opened
// relative to its folder, kept open there for a run over many files.
MediaFacts ReadMediaFacts(std::string_view path, unsigned which, FolderHandles* folders = nullptr);

}  // namespace velnor
