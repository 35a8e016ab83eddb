/*
 * Builds tiny media files for tests. For JPEG and FLAC, the bare bytes are written directly, and
 * then exiv2 or TagLib reopens the file and writes the tags. MP4 and M4A files come wholly from
 * libavformat through Mux, with a callback that describes the single stream. Failures are thrown
 * as std::runtime_error, so a test stops at the fixture that could not be made.
 */
#include "support/media_fixtures.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <stdexcept>

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // exiv2 0.27 hands out auto_ptr
#include <exiv2/exiv2.hpp>
#include <taglib/flacfile.h>
#include <taglib/xiphcomment.h>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include "platform/text.h"

namespace velnor::test::media {
namespace {

// The internal-text path is converted with GbToUtf8 for opening, and the stream state after the
// write tells whether it succeeded.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(GbToUtf8(path), std::ios::binary);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + GbToUtf8(path));
}

// The low 16 bits, big-endian: 640 gives 0x02 0x80.
std::string Be16(int v) { return {static_cast<char>((v >> 8) & 0xff), static_cast<char>(v & 0xff)}; }

void Check(int av, const char* what) {
  if (av < 0) throw std::runtime_error(what);
}

// Muxes `seconds` of packets of one stream into `path`.
void Mux(const std::string& path, const char* format, AVDictionary* metadata,
         const std::function<void(AVStream*)>& describe, AVRational tick, int ticksPerPacket,
         int seconds) {
  av_log_set_level(AV_LOG_ERROR);
  AVFormatContext* oc = nullptr;
  const std::string file = GbToUtf8(path);
  Check(avformat_alloc_output_context2(&oc, nullptr, format, file.c_str()), "muxer");
  // The dictionary passes to the context, which frees it in avformat_free_context.
  oc->metadata = metadata;
  AVStream* st = avformat_new_stream(oc, nullptr);
  describe(st);
  st->time_base = tick;
  Check(avio_open(&oc->pb, file.c_str(), AVIO_FLAG_WRITE), "open");
  Check(avformat_write_header(oc, nullptr), "header");
  // The packet count is the length divided by the packet duration, truncated: M4A at tick 1/44100
  // with 1024 ticks a packet for 2 seconds gives 88200 / 1024 = 86 packets, while MP4 at 1/25
  // gives 25 a second.
  const std::int64_t packets = static_cast<std::int64_t>(seconds) * tick.den / tick.num / ticksPerPacket;
  for (std::int64_t i = 0; i < packets; ++i) {
    AVPacket* pkt = av_packet_alloc();
    Check(av_new_packet(pkt, 16), "packet");
    std::fill(pkt->data, pkt->data + 16, 0x11);
    pkt->stream_index = 0;
    pkt->pts = pkt->dts = i * ticksPerPacket;
    pkt->duration = ticksPerPacket;
    pkt->flags = AV_PKT_FLAG_KEY;
    // avformat_write_header may replace the stream's time base, so timestamps counted in ticks are
    // rescaled to it.
    av_packet_rescale_ts(pkt, tick, st->time_base);
    Check(av_interleaved_write_frame(oc, pkt), "packet");
    av_packet_free(&pkt);
  }
  Check(av_write_trailer(oc), "trailer");
  avio_closep(&oc->pb);
  avformat_free_context(oc);
}

}  // namespace

PhotoTags TakenAt(const std::string& dateTimeOriginal) {
  PhotoTags t;
  t.dateTimeOriginal = dateTimeOriginal;
  return t;
}

PhotoTags Camera(const std::string& make, const std::string& model, int orientation) {
  PhotoTags t;
  t.make = make, t.model = model, t.orientation = orientation;
  return t;
}

std::string PlainJpeg(int width, int height) {
  std::string j = "\xFF\xD8";
  // A frame header: 8 bits, the size, three components.
  j += std::string("\xFF\xC0", 2) + Be16(17) + '\x08' + Be16(height) + Be16(width) +
       std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01", 10);
  // Be16(17) above and Be16(12) here are segment lengths that count their own two bytes: 2 + 1 + 2
  // + 2 + 10 = 17, and 2 + 10 = 12.
  j += std::string("\xFF\xDA", 2) + Be16(12) +
       std::string("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10);
  // The scan is 64 filler bytes, none of them 0xFF, so no marker appears before the end-of-image
  // marker.
  j += std::string(64, '\x55');
  j += "\xFF\xD9";
  return j;
}

void WriteJpeg(const std::string& path, int width, int height, const PhotoTags& tags) {
  WriteBytes(path, PlainJpeg(width, height));
  // exiv2 reopens the bare JPEG just written, each non-empty tag is added to its EXIF or XMP data,
  // and writeMetadata rewrites the file with them.
  auto image = Exiv2::ImageFactory::open(GbToUtf8(path));
  Exiv2::ExifData& exif = image->exifData();
  auto put = [&](const char* key, const std::string& value) {
    if (!value.empty()) exif[key] = value;
  };
  put("Exif.Photo.DateTimeOriginal", tags.dateTimeOriginal);
  put("Exif.Photo.DateTimeDigitized", tags.dateTimeDigitized);
  put("Exif.Image.DateTime", tags.imageDateTime);
  put("Exif.Image.Make", tags.make);
  put("Exif.Image.Model", tags.model);
  if (tags.orientation) exif["Exif.Image.Orientation"] = static_cast<std::uint16_t>(tags.orientation);
  if (!tags.xmpCreateDate.empty()) image->xmpData()["Xmp.xmp.CreateDate"] = tags.xmpCreateDate;
  image->writeMetadata();
}

void WriteFlac(const std::string& path, int seconds, const AudioTags& tags) {
  // "fLaC", then the stream information as the last metadata block: 4096-sample blocks, 44.1 kHz,
  // two channels of 16 bits, the length in samples, no checksum.
  std::string f = "fLaC";
  f += std::string("\x80\x00\x00\x22", 4);
  // With the four-byte block header come two Be16 block sizes, six zero bytes, the eight packed
  // bytes and a 16-byte zero checksum.
  f += Be16(4096) + Be16(4096) + std::string(6, '\0');
  const std::uint64_t samples = 44100ull * static_cast<std::uint64_t>(seconds);
  // Packed high to low: the sample rate in the top 20 bits, channels minus one at bit 41, bits per
  // sample minus one at bit 36, and the sample count in the low 36 bits. For example, 3 seconds
  // gives 132300 samples, and the count stays in its field while it is below 2^36.
  const std::uint64_t packed = 44100ull << 44 | 1ull << 41 | 15ull << 36 | samples;
  for (int shift = 56; shift >= 0; shift -= 8) f += static_cast<char>((packed >> shift) & 0xff);
  f += std::string(16, '\0');
  WriteBytes(path, f);

  // TagLib reopens the header-only file, xiphComment(true) creates the Vorbis comment block, and
  // save writes it among the metadata blocks.
  TagLib::FLAC::File file(GbToUtf8(path).c_str());
  TagLib::Ogg::XiphComment* c = file.xiphComment(true);
  auto text = [](const std::string& s) { return TagLib::String(s, TagLib::String::UTF8); };
  c->setTitle(text(tags.title));
  c->setArtist(text(tags.artist));
  c->setAlbum(text(tags.album));
  c->setGenre(text(tags.genre));
  c->setTrack(tags.track);
  c->setYear(tags.year);
  if (!file.save()) throw std::runtime_error("flac tags");
}

void WriteMp4(const std::string& path, int width, int height, int rotation, int seconds,
              const std::string& creationTime) {
  AVDictionary* meta = nullptr;
  if (!creationTime.empty()) av_dict_set(&meta, "creation_time", creationTime.c_str(), 0);
  Mux(path, "mp4", meta,
      [&](AVStream* st) {
        st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        st->codecpar->codec_id = AV_CODEC_ID_H264;
        st->codecpar->width = width;
        st->codecpar->height = height;
        // A rotation of 0 adds no display matrix; any other angle is stored through
        // av_display_rotation_set as nine 32-bit values.
        if (rotation) {
          auto* m = reinterpret_cast<std::int32_t*>(
              av_stream_new_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, 9 * sizeof(std::int32_t)));
          av_display_rotation_set(m, rotation);
        }
      },
      AVRational{1, 25}, 1, seconds);
}

void WriteM4a(const std::string& path, int seconds, const AudioTags& tags) {
  AVDictionary* meta = nullptr;
  auto put = [&](const char* key, const std::string& value) {
    if (!value.empty()) av_dict_set(&meta, key, value.c_str(), 0);
  };
  put("title", tags.title);
  put("artist", tags.artist);
  put("album", tags.album);
  put("genre", tags.genre);
  // A track or year of 0 is left out, and the year goes under the "date" key.
  if (tags.track) put("track", std::to_string(tags.track));
  if (tags.year) put("date", std::to_string(tags.year));
  // "ipod" is libavformat's muxer for M4A files; each packet covers 1024 ticks of 1/44100 second.
  Mux(path, "ipod", meta,
      [](AVStream* st) {
        st->codecpar->codec_type = AVMEDIA_TYPE_AUDIO;
        st->codecpar->codec_id = AV_CODEC_ID_AAC;
        st->codecpar->sample_rate = 44100;
        st->codecpar->ch_layout = AV_CHANNEL_LAYOUT_STEREO;
        st->codecpar->frame_size = 1024;
        // AAC-LC, 44.1 kHz, two channels.
        st->codecpar->extradata = static_cast<std::uint8_t*>(av_mallocz(2 + AV_INPUT_BUFFER_PADDING_SIZE));
        st->codecpar->extradata[0] = 0x12;
        st->codecpar->extradata[1] = 0x10;
        st->codecpar->extradata_size = 2;
      },
      AVRational{1, 44100}, 1024, seconds);
}

}  // namespace velnor::test::media
