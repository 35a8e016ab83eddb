/*
 * Captures the raw ID3v2 tag at a file's start and later writes those bytes back in front of the
 * audio, replacing whatever tag is there then. Capture and restore both measure the tag with
 * TagLength, so they agree on where the audio begins.
 */
#include "tags/tag_bytes.h"

#include <algorithm>

#include "platform/fs.h"
#include "tags/file_rewrite.h"
#include "tags/tag_file.h"

namespace velnor {

namespace {

// Bytes the tag at the start of `head` takes in a file of `size` bytes (0 for none).
std::size_t TagLength(std::string_view head, off_t size) {
  if (head.size() < 10 || head.substr(0, 3) != "ID3") return 0;
  std::size_t length = 10;
  std::size_t body = 0;
  // Each of the four size bytes gives 7 bits: 00 00 02 01 is 2*128+1 = 257 body bytes, 267 with
  // the header.
  for (int i = 6; i < 10; ++i) body = body << 7 | (static_cast<unsigned char>(head[i]) & 0x7f);
  length += body;
  if (head[3] == 4 && (static_cast<unsigned char>(head[5]) & 0x10)) length += 10;  // footer
  return std::min<std::size_t>(length, static_cast<std::size_t>(size));
}

}  // namespace

Id3v2Bytes CaptureId3v2Bytes(std::string_view path) {
  using namespace tags_detail;
  Id3v2Bytes out;
  TagFile file(path);
  if (!file.ok()) return out;
  std::string head = file.Head(10);
  std::size_t length = TagLength(head, file.size());
  // A file without a tag is valid with empty bytes, which a restore turns into removing the tag.
  out.valid = length == 0 || file.ReadAt(0, length, out.bytes);
  return out;
}

bool RestoreId3v2Bytes(std::string_view path, std::string_view bytes) {
  std::string file = tags_detail::RegularFileOf(path);
  std::string content;
  if (file.empty() || !ReadWholeFile(file, content)) return false;
  std::size_t length = TagLength(content, static_cast<off_t>(content.size()));
  // Same bytes already in place: the file is not rewritten.
  if (std::string_view(content).substr(0, length) == bytes) return true;
  std::string restored(bytes);
  restored.append(content, length);
  return WriteFileReplacing(file, restored);
}

}  // namespace velnor
