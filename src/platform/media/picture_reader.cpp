// The picture reader module: EXIF and XMP of JPEG, TIFF and raw, PNG, WebP, HEIF and others,
// through exiv2, which reads a file's metadata and not its pixels.
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"  // exiv2 0.27 still hands out auto_ptr
#include <exiv2/exiv2.hpp>
#include <exiv2/webpimage.hpp>
#pragma GCC diagnostic pop

#include "platform/media/date_text.h"
#include "platform/media/media_module.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace velnor {
namespace {

// The XMP toolkit inside exiv2 shares state between threads: rows are read on two.
std::mutex xmpLock;
void LockXmp(void*, bool lock) { lock ? xmpLock.lock() : xmpLock.unlock(); }

void SetUpOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    Exiv2::LogMsg::setLevel(Exiv2::LogMsg::mute);
    Exiv2::LogMsg::setHandler(nullptr);
    Exiv2::XmpParser::initialize(LockXmp, nullptr);
    Exiv2::enableBMFF(true);  // HEIF/AVIF/CR3, the pictures of today's phones and cameras
  });
}

// The kinds of file read. Left out: the video containers exiv2 also claims (libavformat reads
// those), EPS (found by a walk through the whole file), XMP sidecars and TARGA (told by name).
bool IsPictureType(int type) {
  namespace T = Exiv2::ImageType;
  switch (type) {
    case T::jpeg: case T::exv: case T::cr2: case T::crw: case T::tiff: case T::mrw:
    case T::orf: case T::png: case T::raf: case T::gif: case T::psd: case T::bmp:
    case T::jp2: case T::rw2: case T::bmff: case T::webp:
      return true;
    default:
      return false;
  }
}

// exiv2's reading of the file already open, through one buffer: its own FileIo opens the file
// anew for every step and reads a marker a byte at a time.
class DescriptorIo : public Exiv2::BasicIo {
 public:
  DescriptorIo(int fd, std::string path) : fd_(fd), path_(std::move(path)) {
    struct stat st;
    size_ = fstat(fd, &st) == 0 ? static_cast<std::size_t>(st.st_size) : 0;
  }
  ~DescriptorIo() override { munmap(); }

  int open() override { return seek(0L, beg); }
  int close() override { return munmap(); }
  long write(const Exiv2::byte*, long) override { return 0; }
  long write(Exiv2::BasicIo&) override { return 0; }
  int putb(Exiv2::byte) override { return EOF; }
  void transfer(Exiv2::BasicIo&) override { throw Exiv2::Error(Exiv2::kerFunctionNotSupported); }

  Exiv2::DataBuf read(long count) override {
    // As FileIo does: a damaged length never asks for more memory than the file has.
    if (count < 0 || static_cast<std::size_t>(count) > size_)
      throw Exiv2::Error(Exiv2::kerInvalidMalloc);
    Exiv2::DataBuf buf(count);
    buf.size_ = read(buf.pData_, count);
    return buf;
  }
  long read(Exiv2::byte* out, long count) override {
    long done = 0;
    while (done < count && pos_ < size_) {
      if (pos_ < bufAt_ || pos_ >= bufAt_ + bufLen_) {
        if (count - done >= static_cast<long>(sizeof buf_)) {  // large: straight in
          const ssize_t got = pread(fd_, out + done, static_cast<std::size_t>(count - done),
                                    static_cast<off_t>(pos_));
          if (got <= 0) break;
          done += got, pos_ += static_cast<std::size_t>(got);
          continue;
        }
        if (!Fill()) break;
      }
      const std::size_t n =
          std::min(static_cast<std::size_t>(count - done), bufAt_ + bufLen_ - pos_);
      std::memcpy(out + done, buf_ + (pos_ - bufAt_), n);
      done += static_cast<long>(n), pos_ += n;
    }
    eof_ = done < count;
    return done;
  }
  int getb() override {
    if (pos_ < size_ && ((pos_ >= bufAt_ && pos_ < bufAt_ + bufLen_) || Fill()))
      return buf_[pos_++ - bufAt_];
    eof_ = true;
    return EOF;
  }
  int seek(long offset, Position from) override {
    const long base = from == beg ? 0 : from == cur ? static_cast<long>(pos_) : static_cast<long>(size_);
    const long to = base + offset;
    if (to < 0 || to > static_cast<long>(size_)) return 1;
    pos_ = static_cast<std::size_t>(to);
    eof_ = false;
    return 0;
  }
  Exiv2::byte* mmap(bool writeable) override {
    if (writeable) throw Exiv2::Error(Exiv2::kerFunctionNotSupported);
    if (!map_ && size_ > 0) {
      void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd_, 0);
      if (p == MAP_FAILED) throw Exiv2::Error(Exiv2::kerCallFailed);
      map_ = static_cast<Exiv2::byte*>(p);
    }
    return map_;
  }
  int munmap() override {
    if (map_) ::munmap(map_, size_);
    map_ = nullptr;
    return 0;
  }
  long tell() const override { return static_cast<long>(pos_); }
  size_t size() const override { return size_; }
  bool isopen() const override { return true; }
  int error() const override { return 0; }
  bool eof() const override { return eof_; }
  std::string path() const override { return path_; }
#ifdef EXV_UNICODE_PATH
  std::wstring wpath() const override { return {}; }
#endif

 private:
  // The buffer holds the bytes from the position on.
  bool Fill() {
    const ssize_t got = pread(fd_, buf_, sizeof buf_, static_cast<off_t>(pos_));
    if (got <= 0) return false;
    bufAt_ = pos_, bufLen_ = static_cast<std::size_t>(got);
    return true;
  }

  int fd_;
  std::string path_;
  std::size_t size_ = 0, pos_ = 0;
  bool eof_ = false;
  Exiv2::byte buf_[16 * 1024];
  std::size_t bufAt_ = 0, bufLen_ = 0;
  Exiv2::byte* map_ = nullptr;
};

const Exiv2::Exifdatum* ExifOf(const Exiv2::ExifData& exif, const char* key) {
  auto it = exif.findKey(Exiv2::ExifKey(key));
  return it == exif.end() ? nullptr : &*it;
}
const Exiv2::Xmpdatum* XmpOf(const Exiv2::XmpData& xmp, const char* key) {
  auto it = xmp.findKey(Exiv2::XmpKey(key));
  return it == xmp.end() ? nullptr : &*it;
}

// A text field without the NULs and blanks cameras pad it with; empty stays unset.
std::optional<std::string> TextOf(std::string text) {
  const auto end = text.find_last_not_of(std::string(" \t\r\n\0", 5));
  text.erase(end == std::string::npos ? 0 : end + 1);
  const auto begin = text.find_first_not_of(' ');
  text.erase(0, begin == std::string::npos ? text.size() : begin);
  if (text.empty()) return std::nullopt;
  return text;
}

template <class Datum>
std::optional<std::string> TextOf(const Datum* d) {
  return d ? TextOf(d->toString()) : std::nullopt;
}

std::optional<CalendarTime> TakenOf(const Exiv2::ExifData& exif, const Exiv2::XmpData& xmp) {
  // The moment the shutter opened, then the moment it was stored; the file's last change in the
  // camera or an editor only when nothing else says.
  for (const char* key : {"Exif.Photo.DateTimeOriginal", "Exif.Photo.DateTimeDigitized"})
    if (auto text = TextOf(ExifOf(exif, key)))
      if (auto t = media_detail::ParseDateText(*text)) return t;
  for (const char* key : {"Xmp.exif.DateTimeOriginal", "Xmp.photoshop.DateCreated",
                          "Xmp.xmp.CreateDate", "Xmp.exif.DateTimeDigitized"})
    if (auto text = TextOf(XmpOf(xmp, key)))
      if (auto t = media_detail::ParseDateText(*text)) return t;
  if (auto text = TextOf(ExifOf(exif, "Exif.Image.DateTime")))
    return media_detail::ParseDateText(*text);
  return std::nullopt;
}

long NumberOf(const Exiv2::Exifdatum* d) { return d && d->count() > 0 ? d->toLong(0) : 0; }

void ReadPicture(int fd, const char* path, const char*, unsigned which, ModuleFacts& out) {
  SetUpOnce();
  Exiv2::BasicIo::AutoPtr io(new DescriptorIo(fd, path));
  if (!IsPictureType(Exiv2::ImageFactory::getType(*io))) return;
  Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(io);
  if (!image.get()) return;
  image->readMetadata();
  const Exiv2::ExifData& exif = image->exifData();
  const Exiv2::XmpData& xmp = image->xmpData();

  if (which & kFactTaken) out.taken = TakenOf(exif, xmp);
  if (which & kFactCamera) {
    out.cameraMake = TextOf(ExifOf(exif, "Exif.Image.Make"));
    if (!out.cameraMake) out.cameraMake = TextOf(XmpOf(xmp, "Xmp.tiff.Make"));
    out.cameraModel = TextOf(ExifOf(exif, "Exif.Image.Model"));
    if (!out.cameraModel) out.cameraModel = TextOf(XmpOf(xmp, "Xmp.tiff.Model"));
  }
  if (which & kFactSize) {
    long width = image->pixelWidth(), height = image->pixelHeight();
    if (width <= 0 || height <= 0) {
      width = NumberOf(ExifOf(exif, "Exif.Photo.PixelXDimension"));
      height = NumberOf(ExifOf(exif, "Exif.Photo.PixelYDimension"));
    }
    if (width > 0 && height > 0) {
      // Orientations 5 to 8 turn the stored picture a quarter for showing.
      long orientation = NumberOf(ExifOf(exif, "Exif.Image.Orientation"));
      if (orientation == 0)
        if (const Exiv2::Xmpdatum* d = XmpOf(xmp, "Xmp.tiff.Orientation"); d && d->count() > 0)
          orientation = d->toLong(0);
      if (orientation >= 5 && orientation <= 8) std::swap(width, height);
      out.width = static_cast<int>(width);
      out.height = static_cast<int>(height);
    }
  }
}

}  // namespace
}  // namespace velnor

VELNOR_MEDIA_MODULE(velnor::ReadPicture)
