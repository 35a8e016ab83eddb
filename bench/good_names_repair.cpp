// How many good names the repair of garbled names would touch: the names given on stdin (one a
// line, UTF-8; for instance `find /usr/share -printf '%f\n'`), then words in Chinese (simplified
// and traditional), Japanese, Korean, Greek, Cyrillic, Arabic and the Latin-script languages
// from ICU's names of languages, countries and scripts, each made a file name. Prints the count
// of names and of those a repair would change, with the first of them. Then how many of the
// East Asian words, garbled in each of the common ways, the repair gives back exactly.
#include <unicode/ucnv.h>
#include <unicode/uloc.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <string>

#include "platform/legacy_text.h"
#include "platform/raw_names.h"
#include "platform/text.h"

using namespace velnor;

namespace {

std::string Utf8Of(const UChar* text, int32_t len) {
  return GbToUtf8(Utf16ToGb(std::u16string(reinterpret_cast<const char16_t*>(text),
                                           static_cast<std::size_t>(len))));
}

// The words of each language as file names, by the language they are written in.
using Words = std::map<std::string, std::set<std::string>>;

void AddIcuWords(std::set<std::string>& names, Words& words) {
  const char* shownIn[] = {"zh", "zh_Hant", "ja", "ko", "el", "ru", "ar", "fr", "de", "es",
                           "pt", "it", "pl", "tr", "vi", "cs", "hu", "sv", "th", "he"};
  const int32_t count = uloc_countAvailable();
  for (const char* display : shownIn) {
    for (int32_t i = 0; i < count; ++i) {
      const char* locale = uloc_getAvailable(i);
      UChar buf[256];
      UErrorCode err = U_ZERO_ERROR;
      using Get = int32_t (*)(const char*, const char*, UChar*, int32_t, UErrorCode*);
      for (Get get : {Get(uloc_getDisplayName), Get(uloc_getDisplayLanguage),
                      Get(uloc_getDisplayCountry), Get(uloc_getDisplayScript)}) {
        err = U_ZERO_ERROR;
        const int32_t len = get(locale, display, buf, 256, &err);
        if (U_SUCCESS(err) && len > 0) {
          names.insert(Utf8Of(buf, len) + ".txt");
          words[display].insert(Utf8Of(buf, len) + ".txt");
        }
      }
    }
  }
}

// `text` (UTF-8) in `encoding`, strictly; empty when it has no bytes there.
std::string Encode(const std::string& text, const char* encoding) {
  UErrorCode err = U_ZERO_ERROR;
  std::string out(text.size() * 4 + 4, '\0');
  const int32_t len = ucnv_convert(encoding, "UTF-8", out.data(), static_cast<int32_t>(out.size()),
                                   text.data(), static_cast<int32_t>(text.size()), &err);
  if (U_FAILURE(err)) return {};
  out.resize(static_cast<std::size_t>(len));
  // A converter that put a substitute in gives its bytes back differently.
  std::string back(out.size() * 4 + 4, '\0');
  err = U_ZERO_ERROR;
  const int32_t backLen = ucnv_convert("UTF-8", encoding, back.data(),
                                       static_cast<int32_t>(back.size()), out.data(),
                                       static_cast<int32_t>(out.size()), &err);
  if (U_FAILURE(err) || back.substr(0, static_cast<std::size_t>(backLen)) != text) return {};
  return out;
}

// `bytes` read as `encoding` (as a system with the wrong setting shows them), as UTF-8.
std::string Misread(const std::string& bytes, const char* encoding) {
  UErrorCode err = U_ZERO_ERROR;
  std::string out(bytes.size() * 4 + 4, '\0');
  const int32_t len = ucnv_convert("UTF-8", encoding, out.data(), static_cast<int32_t>(out.size()),
                                   bytes.data(), static_cast<int32_t>(bytes.size()), &err);
  if (U_FAILURE(err)) return {};
  out.resize(static_cast<std::size_t>(len));
  // A byte the reading could not take leaves a substitute: such a name cannot come back.
  if (out.find("\xEF\xBF\xBD") != std::string::npos || out.find('\x1A') != std::string::npos)
    return {};
  return out;
}

void MeasureDetection(const Words& words) {
  struct Way {
    const char* language;
    const char* what;
    const char* encoding;  // the name's own bytes
    const char* misreadAs;  // nullptr: the bytes stay on disk as they are
  };
  const Way ways[] = {
      {"zh", "GBK bytes", "GBK", nullptr},
      {"zh_Hant", "Big5 bytes", "Big5", nullptr},
      {"ja", "Shift-JIS bytes", "Shift_JIS", nullptr},
      {"ko", "EUC-KR bytes", "EUC-KR", nullptr},
      {"zh", "GBK read as Latin-1/Windows-1252", "GBK", "windows-1252"},
      {"zh", "GBK read as CP437", "GBK", "ibm-437"},
      {"zh_Hant", "Big5 read as Latin-1/Windows-1252", "Big5", "windows-1252"},
      {"ja", "Shift-JIS read as Latin-1/Windows-1252", "Shift_JIS", "windows-1252"},
      {"zh", "UTF-8 (Chinese) read as GBK", "UTF-8", "GBK"},
      {"ja", "UTF-8 (Japanese) read as GBK", "UTF-8", "GBK"},
      {"zh", "UTF-8 (Chinese) read as Windows-1252", "UTF-8", "windows-1252"},
      {"fr", "UTF-8 (French) read as Windows-1252", "UTF-8", "windows-1252"},
  };
  std::printf("\nGarbled names given back exactly:\n");
  for (const Way& way : ways) {
    std::size_t tried = 0, back = 0;
    for (const std::string& name : words.at(way.language)) {
      if (IsAscii(name)) continue;
      const std::string bytes = Encode(name, way.encoding);
      if (bytes.empty() || (bytes == name && way.misreadAs == nullptr)) continue;
      std::string internal;
      if (way.misreadAs == nullptr) {
        AppendDiskComponent(bytes, internal);
      } else {
        const std::string shown = Misread(bytes, way.misreadAs);
        if (shown.empty()) continue;
        internal = Utf8ToGb(shown);
      }
      ++tried;
      std::optional<std::string> repaired = RepairedName(internal);
      back += repaired && GbToUtf8(*repaired) == name;
    }
    std::printf("  %-40s %5zu of %5zu (%.1f%%)\n", way.what, back, tried,
                tried ? 100.0 * static_cast<double>(back) / static_cast<double>(tried) : 0.0);
  }
}

}  // namespace

int main() {
  std::set<std::string> names;
  for (std::string line; std::getline(std::cin, line);)
    if (!line.empty() && IsValidUtf8(line)) names.insert(line);
  const std::size_t given = names.size();
  Words words;
  AddIcuWords(names, words);
  std::size_t changed = 0, nonAscii = 0;
  for (const std::string& name : names) {
    nonAscii += !IsAscii(name);
    std::optional<std::string> repaired = RepairedName(Utf8ToGb(name));
    if (!repaired) continue;
    if (++changed <= 20) std::printf("  %s -> %s\n", name.c_str(), GbToUtf8(*repaired).c_str());
  }
  std::printf("%zu names (%zu from stdin, %zu not ASCII): %zu would be repaired\n", names.size(),
              given, nonAscii, changed);
  MeasureDetection(words);
  return changed == 0 ? 0 : 1;
}
