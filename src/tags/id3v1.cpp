/*
 * Reads, writes, removes and restores the 128-byte ID3v1.1 block at a file's end. Reading decodes
 * fixed fields of the block into raw or decimal texts; writing first encodes the whole tag with
 * BuildBlock, then either overwrites an existing "TAG" block in place with pwrite and fsync, or
 * appends by rewriting the file through WriteFileReplacing. Undo has two forms: RestoreId3v1
 * writes back a recorded tag, while a CaptureId3v1Block taken before a write lets
 * RestoreId3v1Block put the exact old tail back or cut off the appended block.
 */
#include "tags/id3v1.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

#include "platform/fs.h"
#include "platform/text.h"
#include "tags/file_rewrite.h"
#include "tags/id3_genres.h"
#include "tags/tag_file.h"

namespace velnor {

namespace {

using namespace tags_detail;

constexpr std::size_t kBlockSize = 128;

// Field offsets and lengths of the block, for fields 1 to 5.
struct TextField {
  int index;
  std::size_t offset;
  std::size_t length;
};
// "TAG" fills bytes 0-2, then title, artist and album take 30 bytes each, year 4 and comment 28,
// ending at 125, where the marker, track and genre bytes follow.
constexpr TextField kTextFields[] = {{1, 3, 30}, {2, 33, 30}, {3, 63, 30}, {4, 93, 4}, {5, 97, 28}};

// Owns a descriptor and closes it when it leaves scope, so each early return in the readers and
// writers releases it; copying is deleted so it is closed only once.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

bool ReadAt(int fd, char* buf, std::size_t n, off_t at) {
  std::size_t done = 0;
  while (done < n) {
    // pread may return fewer bytes than asked; the loop continues from where it stopped and
    // retries on EINTR, and a return of 0 at the file's end fails instead of looping.
    ssize_t r = ::pread(fd, buf + done, n - done, at + static_cast<off_t>(done));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    done += static_cast<std::size_t>(r);
  }
  return true;
}

bool WriteAt(int fd, const char* buf, std::size_t n, off_t at) {
  std::size_t done = 0;
  while (done < n) {
    ssize_t w = ::pwrite(fd, buf + done, n - done, at + static_cast<off_t>(done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  // The bytes are synced to disk before success is reported.
  return ::fsync(fd) == 0;
}

// The last 128 bytes of a regular file, and its size.
bool ReadTail(const std::string& file, std::string& tail, off_t& size) {
  Fd fd(::open(ToDiskPath(file).c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  size = st.st_size;
  // A 100-byte file gives n = 100 and a tail that is the whole file; an empty file reads nothing
  // and succeeds.
  std::size_t n =
      size < static_cast<off_t>(kBlockSize) ? static_cast<std::size_t>(size) : kBlockSize;
  tail.assign(n, '\0');
  return n == 0 || ReadAt(fd.get(), tail.data(), n, size - static_cast<off_t>(n));
}

// Skips leading spaces and tabs and one sign: " +7" and "-3" count as numeric, while "Rock" and
// "(" do not.
bool StartsWithDigit(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
  return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]));
}

// A number text stored as one byte; empty or non-numeric text gives 0. False outside 0-255.
bool NumberByte(std::string_view text, unsigned char& out) {
  // "12" gives byte 12, while "256" and "-1" fail.
  std::int64_t v = ToInteger(text);
  if (v < 0 || v > 255) return false;
  out = static_cast<unsigned char>(v);
  return true;
}

// Byte 125 holds what was read from it: the one-byte text, or 0 for the empty text.
bool MarkerByte(std::string_view text, unsigned char& out) {
  // A one-character text such as "x" stores its own byte, while a longer text such as "12" is
  // stored as the number 12.
  if (text.empty()) return out = 0, true;
  if (text.size() == 1) return out = static_cast<unsigned char>(text[0]), true;
  return NumberByte(text, out);
}

// An empty genre is "no genre" (255), not genre 0; a name is stored as its number in the list
// and as 255 when the list has no such name.
bool GenreByte(std::string_view text, unsigned char& out) {
  if (text.empty()) return out = 255, true;
  // The ID3v2 form "(17)" names the same number.
  if (text.size() > 2 && text.front() == '(' && text.back() == ')' &&
      StartsWithDigit(text.substr(1)))
    text = text.substr(1, text.size() - 2);
  // A numeric text outside 0-255 fails the whole write rather than becoming 255.
  if (StartsWithDigit(text)) return NumberByte(text, out);
  int n = Id3v1GenreNumber(text);
  out = static_cast<unsigned char>(n < 0 ? 255 : n);
  return true;
}

// `requireText`: a new tag needs some text; undo may put back a block that had none.
bool BuildBlock(const Id3v1Tag& tag, std::string& block, bool requireText) {
  block.assign(kBlockSize, '\0');
  block.replace(0, 3, "TAG");
  bool anyText = false;
  for (const TextField& f : kTextFields) {
    const std::string& text = tag.field[static_cast<std::size_t>(f.index)];
    // Shorter texts leave the rest of their field zero-filled from the assign above.
    if (text.size() > f.length) return false;  // texts are never cut
    block.replace(f.offset, text.size(), text);
    anyText = anyText || !text.empty();
  }
  if (requireText && !anyText) return false;
  unsigned char marker = 0, track = 0, genre = 0;
  if (!MarkerByte(tag.field[6], marker) || !NumberByte(tag.field[7], track) ||
      !GenreByte(tag.field[8], genre))
    return false;
  block[125] = static_cast<char>(marker);
  block[126] = static_cast<char>(track);
  block[127] = static_cast<char>(genre);
  return true;
}

}  // namespace

namespace tags_detail {

bool Id3v1FromBlock(std::string_view block, Id3v1Tag& tag) {
  if (block.size() != kBlockSize || block.compare(0, 3, "TAG") != 0) return false;
  tag.field[0] = "TAG";
  for (const TextField& f : kTextFields) {
    std::string_view raw(block.data() + f.offset, f.length);
    // A text runs up to the first zero byte, or fills the whole field when it has none: a 30-byte
    // title with no zero is kept whole.
    tag.field[static_cast<std::size_t>(f.index)] = std::string(raw.substr(0, raw.find('\0')));
  }
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(block[i]); };
  tag.field[6] = byte(125) == 0 ? std::string() : std::string(1, block[125]);
  // The track is always set as a decimal text, "0" when the byte is zero.
  tag.field[7] = std::to_string(byte(126));
  // 255 marks a missing genre; every other number is kept, so writing back keeps it too.
  if (byte(127) != 255) tag.field[8] = std::to_string(byte(127));
  return true;
}

bool Id3v1FromFile(const TagFile& file, std::string_view head, Id3v1Tag& tag) {
  constexpr off_t kBlock = static_cast<off_t>(kBlockSize);
  if (!file.ok() || file.size() < kBlock) return false;
  // When the head already holds the whole file, its last 128 bytes are the block and no second
  // read is made.
  if (static_cast<off_t>(head.size()) == file.size())
    return Id3v1FromBlock(head.substr(head.size() - kBlockSize), tag);
  std::string block;
  return file.ReadAt(file.size() - kBlock, kBlockSize, block) && Id3v1FromBlock(block, tag);
}

}  // namespace tags_detail

bool ReadId3v1(std::string_view path, Id3v1Tag& tag) {
  return Id3v1FromFile(TagFile(path), {}, tag);
}

namespace {

bool WriteBlock(std::string_view path, const Id3v1Tag& tag, bool requireText) {
  std::string block;
  if (!BuildBlock(tag, block, requireText)) return false;
  std::string file = RegularFileOf(path);
  // Resolving first makes links write through to the real file, and directories or missing paths
  // fail before anything is opened.
  if (file.empty() || IsReadOnlyFile(file)) return false;

  Fd fd(::open(ToDiskPath(file).c_str(), O_RDWR | O_CLOEXEC));
  if (fd.get() < 0) return false;
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return false;
  char head[3];
  // An existing block is recognised by "TAG" at size minus 128 and overwritten in place, so the
  // file's size is unchanged.
  if (st.st_size >= static_cast<off_t>(kBlockSize) &&
      ReadAt(fd.get(), head, 3, st.st_size - static_cast<off_t>(kBlockSize)) &&
      std::string_view(head, 3) == "TAG")
    return WriteAt(fd.get(), block.data(), kBlockSize, st.st_size - static_cast<off_t>(kBlockSize));

  // A new block: the grown file goes through a temporary copy.
  std::string content;
  // The size must still match fstat's, and the new content is the old bytes followed by the
  // 128-byte block.
  if (!ReadWholeFile(file, content) || content.size() != static_cast<std::size_t>(st.st_size))
    return false;
  return WriteFileReplacing(file, content + block);
}

}  // namespace

bool WriteId3v1(std::string_view path, const Id3v1Tag& tag) {
  return WriteBlock(path, tag, true);
}

bool RemoveId3v1(std::string_view path) {
  std::string file = RegularFileOf(path);
  std::string tail;
  off_t size = 0;
  if (file.empty() || !ReadTail(file, tail, size)) return false;
  // A file without a block already meets the goal, so it returns true without the read-only check.
  if (tail.size() != kBlockSize || tail.compare(0, 3, "TAG") != 0) return true;
  if (IsReadOnlyFile(file)) return false;
  std::string content;
  if (!ReadWholeFile(file, content) || content.size() != static_cast<std::size_t>(size))
    return false;
  content.resize(content.size() - kBlockSize);
  return WriteFileReplacing(file, content);
}

bool RestoreId3v1(std::string_view path, const Id3v1Tag& recorded) {
  // Field 0 is "TAG" only after a successful read, so an empty one means the file had no block;
  // requireText is false so an all-empty recorded block can still go back.
  return recorded.field[0].empty() ? RemoveId3v1(path) : WriteBlock(path, recorded, false);
}

Id3v1Block CaptureId3v1Block(std::string_view path) {
  Id3v1Block b;
  std::string file = RegularFileOf(path);
  off_t size = 0;
  // valid stays false when the path is not a regular file or cannot be read, and RestoreId3v1Block
  // then refuses.
  if (!file.empty() && ReadTail(file, b.tail, size)) {
    b.valid = true;
    b.size = size;
  }
  return b;
}

bool RestoreId3v1Block(std::string_view path, const Id3v1Block& block) {
  if (!block.valid) return false;
  std::string file = RegularFileOf(path);
  std::string tail;
  off_t size = 0;
  if (file.empty() || !ReadTail(file, tail, size)) return false;
  // An unchanged size and tail mean there is nothing to undo.
  if (size == block.size && tail == block.tail) return true;
  // Only a block this program wrote is taken back; other bytes at the end are audio.
  if (tail.size() != kBlockSize || tail.compare(0, 3, "TAG") != 0) return false;
  // At the same size the write overwrote an old block, so the captured 128 bytes go back in place;
  // a captured tail shorter than 128 bytes cannot have been such a block.
  if (size == block.size) {
    if (block.tail.size() != kBlockSize) return false;
    Fd fd(::open(ToDiskPath(file).c_str(), O_RDWR | O_CLOEXEC));
    return fd.get() >= 0 &&
           WriteAt(fd.get(), block.tail.data(), kBlockSize, size - static_cast<off_t>(kBlockSize));
  }
  // Otherwise the file must be exactly one block longer, as after an append: a 5000-byte capture
  // needs a current 5128-byte file, which is cut back to 5000.
  if (size != block.size + static_cast<off_t>(kBlockSize)) return false;
  std::string content;
  if (!ReadWholeFile(file, content) || content.size() != static_cast<std::size_t>(size))
    return false;
  content.resize(static_cast<std::size_t>(block.size));
  return WriteFileReplacing(file, content);
}

}  // namespace velnor
