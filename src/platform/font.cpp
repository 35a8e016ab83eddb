#include "platform/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H

#include <iterator>

#include "platform/fs.h"
#include "platform/text.h"

namespace velnor {
namespace {

// One library per thread: a FreeType library object must not be shared between threads.
FT_Library Library() {
  struct Holder {
    FT_Library lib = nullptr;
    Holder() {
      if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Holder() {
      if (lib) FT_Done_FreeType(lib);
    }
  };
  thread_local Holder holder;
  return holder.lib;
}

struct FaceCloser {
  FT_Face face;
  ~FaceCloser() { FT_Done_Face(face); }
};

// The name ends at its first zero character, as the system's face name does: some fonts pad
// their names with zeros, and a zero inside a new file name would cut it on the disk.
std::string FromUtf16Be(const FT_Byte* bytes, FT_UInt length) {
  std::u16string u;
  u.reserve(length / 2);
  for (FT_UInt i = 0; i + 1 < length; i += 2) {
    auto c = static_cast<char16_t>((bytes[i] << 8) | bytes[i + 1]);
    if (c == 0) break;
    u.push_back(c);
  }
  return Utf16ToGb(u);
}

// The font family name (name 1) of the Windows name records, in the language the program
// speaks where the font offers it, as a Chinese system would show it.
std::string WindowsFamilyName(FT_Face face) {
  static constexpr FT_UShort kLanguages[] = {0x0804, 0x0404, 0x0C04, 0x1004, 0x1404, 0x0409};
  FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  int bestRank = 1000;
  std::string best;
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) continue;
    if (name.platform_id != TT_PLATFORM_MICROSOFT || name.name_id != TT_NAME_ID_FONT_FAMILY)
      continue;
    if (name.encoding_id != TT_MS_ID_UNICODE_CS && name.encoding_id != TT_MS_ID_UCS_4) continue;
    int rank = static_cast<int>(std::size(kLanguages));
    for (std::size_t k = 0; k < std::size(kLanguages); ++k)
      if (name.language_id == kLanguages[k]) rank = static_cast<int>(k);
    if (rank >= bestRank) continue;
    std::string text = FromUtf16Be(name.string, name.string_len);
    if (text.empty()) continue;
    bestRank = rank;
    best = std::move(text);
  }
  return best;
}

}  // namespace

std::string FontFaceName(std::string_view path) {
  FT_Library lib = Library();
  if (!lib || path.empty()) return {};
  std::string disk = ToDiskPath(path);
  // Only regular files: a pipe or a device could keep the reader waiting.
  if (!IsRegularFile(path)) return {};
  FT_Face face = nullptr;
  if (FT_New_Face(lib, disk.c_str(), 0, &face) != 0) return {};
  FaceCloser closer{face};
  if (FT_IS_SFNT(face)) {
    std::string name = WindowsFamilyName(face);
    if (!name.empty()) return name;
  }
  if (!face->family_name) return {};
  std::string family = face->family_name;
  if (IsValidUtf8(family)) return Utf8ToGb(family);
  // Older formats carry Latin-1 names.
  std::u16string latin(family.begin(), family.end());
  for (char16_t& c : latin) c = static_cast<unsigned char>(c);
  return Utf16ToGb(latin);
}

}  // namespace velnor
