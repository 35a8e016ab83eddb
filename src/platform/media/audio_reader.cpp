// The audio reader module: tags and lengths of every audio format TagLib knows (MP3, Ogg,
// Opus, FLAC, M4A, WMA, WAV, AIFF, APE, WavPack, ...), and the tags of MP4 and ASF videos.
#include <unistd.h>

#include <mutex>
#include <string>

#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>
#include <taglib/tdebuglistener.h>
#include <taglib/tfilestream.h>

#include "platform/media/media_module.h"

namespace velnor {
namespace {

class QuietListener : public TagLib::DebugListener {
 public:
  void printMessage(const TagLib::String&) override {}
};

// The open file under a name that ends in its extension: TagLib picks the format by the
// extension first and by the content after. The stream closes its own copy of the descriptor.
class NamedStream : public TagLib::FileStream {
 public:
  NamedStream(int fd, std::string name) : TagLib::FileStream(fd, true), name_(std::move(name)) {}
  TagLib::FileName name() const override { return name_.c_str(); }

 private:
  std::string name_;
};

std::optional<std::string> TextOf(const TagLib::String& s) {
  std::string text = s.stripWhiteSpace().to8Bit(true);
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<int> NumberOf(unsigned n) {
  if (n == 0 || n > 1000000) return std::nullopt;
  return static_cast<int>(n);
}

void ReadAudio(int fd, const char*, const char* extension, unsigned which, ModuleFacts& out) {
  static QuietListener quiet;
  static std::once_flag once;
  std::call_once(once, [] { TagLib::setDebugListener(&quiet); });

  const int copy = dup(fd);
  if (copy < 0) return;
  NamedStream stream(copy, std::string("file.") + extension);
  if (!stream.isOpen()) return;
  const bool wantLength = which & kFactDuration;
  TagLib::FileRef file(&stream, wantLength, TagLib::AudioProperties::Average);
  if (file.isNull()) return;
  if (const TagLib::Tag* tag = file.tag(); tag && (which & kFactTags)) {
    out.title = TextOf(tag->title());
    out.artist = TextOf(tag->artist());
    out.album = TextOf(tag->album());
    out.genre = TextOf(tag->genre());
    out.track = NumberOf(tag->track());
    out.year = NumberOf(tag->year());
  }
  if (const TagLib::AudioProperties* p = file.audioProperties(); p && wantLength) {
    const int ms = p->lengthInMilliseconds();
    if (ms > 0) out.durationMs = ms;
  }
}

}  // namespace
}  // namespace velnor

VELNOR_MEDIA_MODULE(velnor::ReadAudio)
