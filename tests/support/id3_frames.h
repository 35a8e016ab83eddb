// Hand-made ID3v2 frames and tags, as other programs write them, for tests of the tag layer.
#pragma once

#include <cstdint>
#include <string>

namespace velnor::test::id3 {

// Big-endian, four bytes: 300 gives 00 00 01 2C.
inline std::string Be32(std::uint32_t v) {
  std::string s;
  for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  return s;
}
// Four 7-bit groups with each byte's top bit clear, as ID3v2 stores sizes; bits above 28 are
// dropped, and 300 gives 00 00 02 2C.
inline std::string Safe32(std::uint32_t v) {
  std::string s;
  for (int shift = 21; shift >= 0; shift -= 7) s += static_cast<char>((v >> shift) & 0x7f);
  return s;
}
// A v2.3 frame: the ID, a plain 32-bit size, two zero flag bytes, then the content.
inline std::string F23(const std::string& id, const std::string& content) {
  return id + Be32(static_cast<std::uint32_t>(content.size())) + std::string(2, '\0') + content;
}
// A v2.4 frame: the size in 7-bit groups, then the given flags or two zero bytes.
inline std::string F24(const std::string& id, const std::string& content,
                       std::string flags = {}) {
  if (flags.empty()) flags = std::string(2, '\0');
  return id + Safe32(static_cast<std::uint32_t>(content.size())) + flags + content;
}
// A v2.2 frame: the last three bytes of the 32-bit size and no flags.
inline std::string F22(const std::string& id, const std::string& content) {
  std::string s = Be32(static_cast<std::uint32_t>(content.size())).substr(1);
  return id + s + content;
}
inline std::string TagOf(int major, const std::string& body, unsigned char flags = 0) {
  return std::string("ID3") + static_cast<char>(major) + '\0' + static_cast<char>(flags) +
         Safe32(static_cast<std::uint32_t>(body.size())) + body;
}
inline std::string Latin(const std::string& text) { return std::string(1, '\0') + text; }
// Encoding byte 1 and a little-endian byte-order mark come first, then each UTF-16 unit low byte
// first; no terminator is added.
inline std::string Utf16Le(const char16_t* text) {
  std::string s = "\x01\xff\xfe";
  for (const char16_t* p = text; *p; ++p)
    s += static_cast<char>(*p & 0xff), s += static_cast<char>(*p >> 8);
  return s;
}

}  // namespace velnor::test::id3
