// The video reader module: creation time, camera, length and picture size of video containers
// (MP4/MOV, Matroska/WebM, AVI, ASF/WMV, FLV, MPEG-TS/PS, Ogg, RealMedia, MXF) through
// libavformat. Only the container's header and a few packets after it are read; no frame is
// ever decoded.
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <initializer_list>
#include <mutex>
#include <string>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/log.h>
}

#include "platform/media/date_text.h"
#include "platform/media/media_module.h"

namespace velnor {
namespace {

// The demuxers a video may need; the others (playlists, concatenation, image sequences, raw
// streams) could open further files or read whole files.
constexpr char kContainers[] =
    "mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,avi,asf,flv,mpegts,mpeg,mpegvideo,ogg,rm,mxf";
// No decoder is on this list, so stream probing never decodes a frame.
constexpr char kNoDecoder[] = "-";
constexpr std::int64_t kProbeBytes = 256 * 1024;
// A damaged file that keeps the demuxer busy is given up after this long.
constexpr auto kPatience = std::chrono::seconds(2);

struct Source {
  int fd;
  std::int64_t pos = 0;
  std::int64_t size = 0;
  std::chrono::steady_clock::time_point deadline;
};

int Read(void* opaque, std::uint8_t* buf, int n) {
  auto* s = static_cast<Source*>(opaque);
  if (std::chrono::steady_clock::now() > s->deadline) return AVERROR_EXIT;
  const ssize_t got = pread(s->fd, buf, static_cast<std::size_t>(n), s->pos);
  if (got < 0) return AVERROR(EIO);
  if (got == 0) return AVERROR_EOF;
  s->pos += got;
  return static_cast<int>(got);
}

std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
  auto* s = static_cast<Source*>(opaque);
  if (whence & AVSEEK_SIZE) return s->size;
  whence &= ~AVSEEK_FORCE;
  std::int64_t to = whence == SEEK_SET ? offset
                    : whence == SEEK_CUR ? s->pos + offset
                    : whence == SEEK_END ? s->size + offset
                                         : -1;
  if (to < 0) return AVERROR(EINVAL);
  s->pos = to;
  return to;
}

int Interrupted(void* opaque) {
  return std::chrono::steady_clock::now() > static_cast<Source*>(opaque)->deadline;
}

// A container never opens another file for us (references, playlists).
int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
  return AVERROR(EPERM);
}

// Universal seconds of "2023-05-06T07:08:09.000000Z". The zero moments of the containers'
// clocks (1904, 1970) are what writers put when they know no time: no time.
std::optional<std::int64_t> UtcSecondsOf(const char* text) {
  auto t = media_detail::ParseDateText(text);
  if (!t || t->year <= 1970) return std::nullopt;
  std::tm tm{};
  tm.tm_year = t->year - 1900, tm.tm_mon = t->month - 1, tm.tm_mday = t->day;
  tm.tm_hour = t->hour, tm.tm_min = t->minute, tm.tm_sec = t->second;
  return static_cast<std::int64_t>(timegm(&tm));
}

std::optional<std::int64_t> CreationOf(const AVFormatContext* ctx) {
  if (auto* e = av_dict_get(ctx->metadata, "creation_time", nullptr, 0))
    if (auto s = UtcSecondsOf(e->value)) return s;
  for (unsigned i = 0; i < ctx->nb_streams; ++i)
    if (auto* e = av_dict_get(ctx->streams[i]->metadata, "creation_time", nullptr, 0))
      if (auto s = UtcSecondsOf(e->value)) return s;
  return std::nullopt;
}

// Phones write their make and model into the videos they take.
std::optional<std::string> TagOf(const AVFormatContext* ctx, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (auto* e = av_dict_get(ctx->metadata, key, nullptr, 0); e && e->value[0]) return e->value;
  return std::nullopt;
}

std::optional<std::int64_t> DurationMsOf(const AVFormatContext* ctx) {
  if (ctx->duration != AV_NOPTS_VALUE && ctx->duration > 0) return ctx->duration / 1000;
  std::int64_t longest = 0;
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    const AVStream* st = ctx->streams[i];
    if (st->duration == AV_NOPTS_VALUE || st->duration <= 0) continue;
    longest = std::max(longest, av_rescale_q(st->duration, st->time_base, AVRational{1, 1000}));
  }
  if (longest > 0) return longest;
  return std::nullopt;
}

const AVStream* PictureStreamOf(const AVFormatContext* ctx) {
  for (unsigned i = 0; i < ctx->nb_streams; ++i) {
    const AVStream* st = ctx->streams[i];
    if (st->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
        !(st->disposition & AV_DISPOSITION_ATTACHED_PIC) && st->codecpar->width > 0 &&
        st->codecpar->height > 0)
      return st;
  }
  return nullptr;
}

// Whether a display matrix turns the picture a quarter (a phone held upright).
bool TurnsAQuarter(const AVStream* st) {
  std::size_t size = 0;
  const std::uint8_t* matrix = av_stream_get_side_data(st, AV_PKT_DATA_DISPLAYMATRIX, &size);
  if (!matrix || size < 9 * sizeof(std::int32_t)) return false;
  const double angle = av_display_rotation_get(reinterpret_cast<const std::int32_t*>(matrix));
  if (std::isnan(angle)) return false;
  const long quarter = std::lround(angle / 90.0);
  return std::abs(std::fmod(angle, 90.0)) < 1.0 && (quarter % 2) != 0;
}

void Quiet(void*, int, const char*, va_list) {}

struct Context {
  AVFormatContext* ctx = nullptr;
  AVIOContext* io = nullptr;
  ~Context() {
    if (ctx) avformat_close_input(&ctx);
    if (io) {
      av_freep(&io->buffer);
      avio_context_free(&io);
    }
  }
};

void ReadVideo(int fd, const char*, const char* extension, unsigned which, ModuleFacts& out) {
  static std::once_flag once;
  std::call_once(once, [] {
    av_log_set_level(AV_LOG_QUIET);
    av_log_set_callback(Quiet);
  });
  Source source{fd, 0, 0, {}};
  source.size = lseek(fd, 0, SEEK_END);
  if (source.size <= 0) return;
  source.deadline = std::chrono::steady_clock::now() + kPatience;

  Context c;
  constexpr int kBuffer = 32 * 1024;
  auto* buffer = static_cast<std::uint8_t*>(av_malloc(kBuffer));
  if (!buffer) return;
  c.io = avio_alloc_context(buffer, kBuffer, 0, &source, Read, nullptr, Seek);
  if (!c.io) {
    av_free(buffer);
    return;
  }
  c.ctx = avformat_alloc_context();
  if (!c.ctx) return;
  c.ctx->pb = c.io;
  c.ctx->flags |= AVFMT_FLAG_CUSTOM_IO;
  c.ctx->probesize = kProbeBytes;
  c.ctx->format_probesize = 64 * 1024;
  c.ctx->max_analyze_duration = AV_TIME_BASE / 2;
  c.ctx->format_whitelist = av_strdup(kContainers);
  c.ctx->codec_whitelist = av_strdup(kNoDecoder);
  c.ctx->io_open = RefuseOpen;
  c.ctx->interrupt_callback = {Interrupted, &source};
  AVFormatContext* opened = c.ctx;
  // Nothing is opened by this name; its extension helps tell containers without a signature.
  const std::string name = std::string("file.") + extension;
  if (avformat_open_input(&opened, name.c_str(), nullptr, nullptr) < 0) {
    c.ctx = nullptr;  // freed by the failed open
    return;
  }
  // Containers without a header (MPEG-TS/PS) tell their streams and length only from packets.
  const bool needsPackets = (c.ctx->ctx_flags & AVFMTCTX_NOHEADER) || c.ctx->nb_streams == 0 ||
                            ((which & kFactSize) && !PictureStreamOf(c.ctx)) ||
                            ((which & kFactDuration) && !DurationMsOf(c.ctx));
  if (needsPackets) avformat_find_stream_info(c.ctx, nullptr);

  if (which & kFactTaken) out.takenUtcSeconds = CreationOf(c.ctx);
  if (which & kFactDuration) out.durationMs = DurationMsOf(c.ctx);
  if (which & kFactCamera) {
    out.cameraMake = TagOf(c.ctx, {"com.apple.quicktime.make", "com.android.manufacturer", "make"});
    out.cameraModel = TagOf(c.ctx, {"com.apple.quicktime.model", "com.android.model", "model"});
  }
  if (which & kFactSize) {
    if (const AVStream* st = PictureStreamOf(c.ctx)) {
      int width = st->codecpar->width, height = st->codecpar->height;
      if (TurnsAQuarter(st)) std::swap(width, height);
      out.width = width;
      out.height = height;
    }
  }
}

}  // namespace
}  // namespace velnor

VELNOR_MEDIA_MODULE(velnor::ReadVideo)
