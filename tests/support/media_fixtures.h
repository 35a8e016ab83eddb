// Small photos, recordings and videos made by the tests themselves: the bytes of a minimal file,
// then its metadata written by the library made for it (exiv2, TagLib, libavformat's muxer).
// Paths are internal text.
#pragma once

#include <cstdint>
#include <string>

namespace velnor::test::media {

// The bytes of a baseline JPEG of the given size without any metadata: markers and a token
// scan, enough for every reader of metadata (no decoder ever sees it).
std::string PlainJpeg(int width, int height);

// The tags a photo gets; empty ones are not written.
struct PhotoTags {
  std::string dateTimeOriginal;  // EXIF, "YYYY:MM:DD HH:MM:SS"
  std::string dateTimeDigitized;
  std::string imageDateTime;     // Exif.Image.DateTime
  std::string xmpCreateDate;     // Xmp.xmp.CreateDate, ISO 8601
  std::string make, model;       // UTF-8
  int orientation = 0;
};
PhotoTags TakenAt(const std::string& dateTimeOriginal);
PhotoTags Camera(const std::string& make, const std::string& model, int orientation = 0);
// A JPEG of the given size at `path` with these tags written by exiv2.
void WriteJpeg(const std::string& path, int width, int height, const PhotoTags& tags);

struct AudioTags {
  std::string title, artist, album, genre;  // UTF-8
  unsigned track = 0, year = 0;
};
// A FLAC file of the given length (a stream header and no frames) with Vorbis comments written
// by TagLib.
void WriteFlac(const std::string& path, int seconds, const AudioTags& tags);

// An MP4 video (H.264 packets of filler that are never decoded) muxed by libavformat: its size,
// a display rotation in degrees, its length at 25 frames a second, and its creation time
// ("2021-07-08T09:10:11.000000Z"; none when empty).
void WriteMp4(const std::string& path, int width, int height, int rotation, int seconds,
              const std::string& creationTime);
// An M4A recording (AAC packets) of the given length with iTunes tags, muxed by libavformat.
void WriteM4a(const std::string& path, int seconds, const AudioTags& tags);

}  // namespace velnor::test::media
