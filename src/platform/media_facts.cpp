#include "platform/media_facts.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <mutex>
#include <string>

#include "platform/folder_handles.h"
#include "platform/media/media_module.h"
#include "platform/text.h"

namespace velnor {
namespace {

// The reader modules, each holding one library: loading a library costs from a few
// milliseconds (exiv2, TagLib) to a hundred (libavformat and the codecs it brings), which a
// start of the program or a run that asks for no such fact must not pay. They are found by the
// programs' run path: next to the build tree's programs, in the library folder when installed.
enum class Reader { Picture, Audio, Video };

struct Module {
  const char* file;
  std::once_flag once;
  VelnorMediaReader read = nullptr;
};

Module& ModuleOf(Reader r) {
  static Module modules[] = {{"velnor-pictures.so", {}, nullptr},
                             {"velnor-audio.so", {}, nullptr},
                             {"velnor-video.so", {}, nullptr}};
  return modules[static_cast<int>(r)];
}

VelnorMediaReader Load(Reader r) {
  Module& m = ModuleOf(r);
  std::call_once(m.once, [&m] {
    // Kept loaded for the life of the program: its readers may be called at any time.
    if (void* handle = dlopen(m.file, RTLD_NOW | RTLD_LOCAL))
      m.read = reinterpret_cast<VelnorMediaReader>(dlsym(handle, VELNOR_MEDIA_ENTRY));
  });
  return m.read;
}

// Which library reads a file, by its extension: audio and video by their own; every other
// file is offered to the picture reader, which tells pictures by their content.
constexpr std::string_view kAudio[] = {
    "mp3", "mp2", "ogg", "oga",  "opus", "spx", "flac", "mpc", "wv",  "ape", "wav", "aif",
    "aiff", "aifc", "m4a", "m4b", "m4r", "m4p", "wma", "tta", "mod", "s3m", "it",  "xm",
};
constexpr std::string_view kVideo[] = {
    "mp4", "m4v", "mov", "3gp", "3g2", "mkv", "webm", "avi", "wmv", "asf", "flv",
    "mts", "m2ts", "ts", "mpg", "mpeg", "vob", "ogv", "rm", "rmvb", "mxf",
};

template <std::size_t N>
bool Holds(const std::string_view (&list)[N], std::string_view ext) {
  for (std::string_view e : list)
    if (e == ext) return true;
  return false;
}

// Module texts are UTF-8; a picture may hold a text of a Chinese system in its own code, kept
// when it is valid GB18030.
void ToInternal(std::optional<std::string>& text) {
  if (!text) return;
  // Damaged bytes that are neither become replacement characters.
  if (IsValidUtf8(*text) || !IsValidGb(*text)) *text = Utf8ToGb(*text);
  if (text->empty()) text.reset();
}

// Takes the facts `from` holds that `into` does not have yet.
void Merge(MediaFacts& into, ModuleFacts& from) {
  auto take = [](auto& a, auto& b) {
    if (!a && b) a = std::move(b);
  };
  if (!from.taken && from.takenUtcSeconds) from.taken = LocalCalendarTime(*from.takenUtcSeconds);
  take(into.taken, from.taken);
  take(into.cameraMake, from.cameraMake);
  take(into.cameraModel, from.cameraModel);
  if (!into.width && from.width && from.height) into.width = from.width, into.height = from.height;
  take(into.durationMs, from.durationMs);
  take(into.title, from.title);
  take(into.artist, from.artist);
  take(into.album, from.album);
  take(into.genre, from.genre);
  take(into.track, from.track);
  take(into.year, from.year);
}

class OpenFile {
 public:
  OpenFile(std::string_view path, FolderHandles* folders) {
    // Not blocking: a pipe among the files must not stall a run.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const std::size_t cut = path.rfind(kPathSeparator) + 1;  // 0 without a separator
    fd_ = folders && cut > 0 ? folders->OpenFile(path.substr(0, cut), path.substr(cut), kFlags)
                             : open(ToDiskPath(path).c_str(), kFlags);
    struct stat st;
    if (fd_ >= 0 && (fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~OpenFile() {
    if (fd_ >= 0) close(fd_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  bool ok() const { return fd_ >= 0; }
  int fd() const { return fd_; }

 private:
  int fd_ = -1;
};

}  // namespace

MediaFacts ReadMediaFacts(std::string_view path, unsigned which, FolderHandles* folders) {
  MediaFacts facts;
  if (!(which & kAllMediaFacts)) return facts;
  const std::string ext = AsciiLower(ExtensionOfPath(path));
  const bool audio = Holds(kAudio, ext), video = Holds(kVideo, ext);
  constexpr unsigned kPictureFacts = kFactTaken | kFactCamera | kFactSize;
  constexpr unsigned kVideoFacts = kFactTaken | kFactCamera | kFactSize | kFactDuration;
  constexpr unsigned kAudioFacts = kFactDuration | kFactTags;
  // What each library is asked, in the order they are asked.
  struct Step {
    Reader reader;
    unsigned facts;
  };
  Step steps[3];
  int n = 0;
  if (video) {
    if (which & kVideoFacts) steps[n++] = {Reader::Video, which & kVideoFacts};
    // TagLib reads the tags of MP4 and ASF videos.
    if (which & kFactTags) steps[n++] = {Reader::Audio, kFactTags};
  } else if (audio) {
    if (which & kAudioFacts) steps[n++] = {Reader::Audio, which & kAudioFacts};
  } else if (which & kPictureFacts) {
    steps[n++] = {Reader::Picture, which & kPictureFacts};
  }
  if (n == 0) return facts;
  // Every library reads this one descriptor: what the path names cannot change between them.
  OpenFile file(path, folders);
  if (!file.ok()) return facts;
  const std::string name = GbToUtf8(path);
  for (int i = 0; i < n; ++i) {
    VelnorMediaReader read = Load(steps[i].reader);
    if (!read) continue;
    ModuleFacts found;
    read(file.fd(), name.c_str(), ext.c_str(), steps[i].facts, &found);
    Merge(facts, found);
  }
  for (auto* text : {&facts.cameraMake, &facts.cameraModel, &facts.title, &facts.artist,
                     &facts.album, &facts.genre})
    ToInternal(*text);
  return facts;
}

}  // namespace velnor
