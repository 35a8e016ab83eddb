#include "tags/id3v2.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/fs.h"
#include "platform/text.h"
#include "tags/file_rewrite.h"
#include "tags/tag_file.h"

namespace velnor {

namespace {

using namespace tags_detail;

constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kPadding = 126;
constexpr std::uint32_t kSynchsafeLimit = 1u << 28;

// Header flags.
constexpr unsigned char kFlagUnsync = 0x80;
constexpr unsigned char kFlagExtended = 0x40;  // 2.2: compression
constexpr unsigned char kFlagFooter = 0x10;    // 2.4

std::uint32_t Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }
std::uint32_t Synchsafe(std::string_view s, std::size_t at) {
  return (Byte(s, at) & 0x7f) << 21 | (Byte(s, at + 1) & 0x7f) << 14 |
         (Byte(s, at + 2) & 0x7f) << 7 | (Byte(s, at + 3) & 0x7f);
}
std::uint32_t Plain32(std::string_view s, std::size_t at) {
  return Byte(s, at) << 24 | Byte(s, at + 1) << 16 | Byte(s, at + 2) << 8 | Byte(s, at + 3);
}
std::uint32_t Plain24(std::string_view s, std::size_t at) {
  return Byte(s, at) << 16 | Byte(s, at + 1) << 8 | Byte(s, at + 2);
}
void PutPlain32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xff);
}
void PutSynchsafe(std::string& out, std::uint32_t v) {
  for (int shift = 21; shift >= 0; shift -= 7) out += static_cast<char>((v >> shift) & 0x7f);
}

// Undoes unsynchronisation: every 0xFF 0x00 pair loses its 0x00.
std::string Deunsync(std::string_view data) {
  std::string out;
  out.reserve(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    out += data[i];
    if (static_cast<unsigned char>(data[i]) == 0xff && i + 1 < data.size() && data[i + 1] == 0) ++i;
  }
  return out;
}

bool IsFrameId(std::string_view s, std::size_t at, std::size_t len) {
  if (at + len > s.size()) return false;
  for (std::size_t i = 0; i < len; ++i) {
    char c = s[at + i];
    if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// --- Text in the four ID3 encodings -----------------------------------------------------------

bool IsWide(int enc) { return enc == 1 || enc == 2; }

// Position of the terminator of the string starting at `from` (a zero byte, or an aligned pair
// of zero bytes for UTF-16); npos when there is none.
std::size_t FindTerminator(std::string_view data, std::size_t from, int enc) {
  if (!IsWide(enc)) return data.find('\0', from);
  for (std::size_t i = from; i + 1 < data.size(); i += 2)
    if (data[i] == 0 && data[i + 1] == 0) return i;
  return std::string_view::npos;
}
std::size_t TerminatorSize(int enc) { return IsWide(enc) ? 2 : 1; }

// One encoded string (no terminator) as internal text.
std::string DecodeText(int enc, std::string_view bytes) {
  switch (enc) {
    case 1:
    case 2: {
      bool bigEndian = enc == 2;
      std::size_t i = 0;
      if (enc == 1 && bytes.size() >= 2) {
        if (Byte(bytes, 0) == 0xff && Byte(bytes, 1) == 0xfe)
          i = 2;
        else if (Byte(bytes, 0) == 0xfe && Byte(bytes, 1) == 0xff)
          i = 2, bigEndian = true;
      }
      std::u16string units;
      for (; i + 1 < bytes.size(); i += 2) {
        char16_t u = bigEndian ? static_cast<char16_t>(Byte(bytes, i) << 8 | Byte(bytes, i + 1))
                               : static_cast<char16_t>(Byte(bytes, i + 1) << 8 | Byte(bytes, i));
        if (u == 0xfeff && units.empty()) continue;
        units += u;
      }
      return Utf16ToGb(units);
    }
    case 3:
      return Utf8ToGb(bytes);
    default:
      // Encoding 0 carries GBK bytes in the files this program and its peers write.
      return std::string(bytes);
  }
}

// FrameText for an encoding: leading terminators dropped, then the text up to the next one.
std::string FirstText(int enc, std::string_view data) {
  std::size_t step = TerminatorSize(enc);
  std::size_t start = 0;
  while (start + step <= data.size() && data.substr(start, step) == std::string(step, '\0'))
    start += step;
  std::size_t end = FindTerminator(data, start, enc);
  if (end == std::string_view::npos) end = data.size();
  return DecodeText(enc, data.substr(start, end - start));
}

std::string Utf16WithBom(std::u16string_view units) {
  std::string out = "\xff\xfe";
  for (char16_t u : units) {
    out += static_cast<char>(u & 0xff);
    out += static_cast<char>(u >> 8);
  }
  return out;
}

// --- Frames -----------------------------------------------------------------------------------

struct RawFrame {
  std::string id;
  unsigned char status = 0;
  unsigned char format = 0;
  std::string data;
};

struct ParsedTag {
  int major = 0;
  bool unsync = false;
  std::size_t total = 0;  // bytes of the whole tag in the file
  std::vector<RawFrame> frames;
};

// The header of a buffer that starts with "ID3": version, flags and the tag's full length.
bool ParseHeader(std::string_view head, ParsedTag& tag) {
  if (head.size() < kHeaderSize || head.substr(0, 3) != "ID3") return false;
  tag.major = static_cast<int>(Byte(head, 3));
  unsigned char flags = static_cast<unsigned char>(head[5]);
  tag.unsync = (flags & kFlagUnsync) != 0;
  tag.total = kHeaderSize + Synchsafe(head, 6);
  if (tag.major == 4 && (flags & kFlagFooter)) tag.total += kHeaderSize;
  return true;
}

// Whether a frame of the given version could begin at `at` (or the frames end there).
bool PlausibleFrameStart(std::string_view body, std::size_t at, std::size_t idLen) {
  if (at == body.size()) return true;
  if (at > body.size()) return false;
  return body[at] == 0 || IsFrameId(body, at, idLen);
}

// Walks the frame headers of a tag whose `total` bytes are in `bytes`.
void ParseFrames(std::string_view bytes, ParsedTag& tag) {
  if (tag.major < 2 || tag.major > 4) return;
  unsigned char flags = static_cast<unsigned char>(bytes[5]);
  std::string body(bytes.substr(kHeaderSize, Synchsafe(bytes, 6)));
  if (tag.major < 4 && tag.unsync) body = Deunsync(body);
  std::size_t pos = 0;
  if (flags & kFlagExtended) {
    if (tag.major == 2) return;  // a compressed 2.2 tag: nothing readable
    if (body.size() < 4) return;
    pos = tag.major == 3 ? 4 + Plain32(body, 0) : Synchsafe(body, 0);
  }
  const std::size_t idLen = tag.major == 2 ? 3 : 4;
  const std::size_t headLen = tag.major == 2 ? 6 : 10;
  std::string_view view(body);
  while (pos + headLen <= view.size() && IsFrameId(view, pos, idLen)) {
    RawFrame f;
    f.id = std::string(view.substr(pos, idLen));
    std::size_t size;
    if (tag.major == 2) {
      size = Plain24(view, pos + 3);
    } else if (tag.major == 3) {
      size = Plain32(view, pos + 4);
    } else {
      // Some writers put plain sizes in 2.4 tags: take the reading that lands on a frame.
      std::size_t safe = Synchsafe(view, pos + 4), plain = Plain32(view, pos + 4);
      bool highBits = (Plain32(view, pos + 4) & 0x80808080u) != 0;
      size = safe;
      if (highBits || (safe != plain && !PlausibleFrameStart(view, pos + headLen + safe, idLen) &&
                       PlausibleFrameStart(view, pos + headLen + plain, idLen)))
        size = plain;
    }
    if (tag.major > 2) {
      f.status = static_cast<unsigned char>(view[pos + 8]);
      f.format = static_cast<unsigned char>(view[pos + 9]);
    }
    std::size_t start = pos + headLen;
    std::size_t take = std::min(size, view.size() - start);
    f.data = std::string(view.substr(start, take));
    tag.frames.push_back(std::move(f));
    pos = start + take;
  }
}

// Identifiers of 2.2 frames in 2.3; frames without one cannot be carried into the new tag.
const char* V23IdOf(std::string_view id22) {
  static const char* const kMap[][2] = {
      {"BUF", "RBUF"}, {"CNT", "PCNT"}, {"COM", "COMM"}, {"CRA", "AENC"}, {"ETC", "ETCO"},
      {"EQU", "EQUA"}, {"GEO", "GEOB"}, {"IPL", "IPLS"}, {"MCI", "MCDI"}, {"MLL", "MLLT"},
      {"PIC", "APIC"}, {"POP", "POPM"}, {"REV", "RVRB"}, {"RVA", "RVAD"}, {"SLT", "SYLT"},
      {"STC", "SYTC"}, {"TAL", "TALB"}, {"TBP", "TBPM"}, {"TCM", "TCOM"}, {"TCO", "TCON"},
      {"TCP", "TCMP"}, {"TCR", "TCOP"}, {"TDA", "TDAT"}, {"TDY", "TDLY"}, {"TEN", "TENC"},
      {"TFT", "TFLT"}, {"TIM", "TIME"}, {"TKE", "TKEY"}, {"TLA", "TLAN"}, {"TLE", "TLEN"},
      {"TMT", "TMED"}, {"TOA", "TOPE"}, {"TOF", "TOFN"}, {"TOL", "TOLY"}, {"TOR", "TORY"},
      {"TOT", "TOAL"}, {"TP1", "TPE1"}, {"TP2", "TPE2"}, {"TP3", "TPE3"}, {"TP4", "TPE4"},
      {"TPA", "TPOS"}, {"TPB", "TPUB"}, {"TRC", "TSRC"}, {"TRD", "TRDA"}, {"TRK", "TRCK"},
      {"TS2", "TSO2"}, {"TSA", "TSOA"}, {"TSC", "TSOC"}, {"TSI", "TSIZ"}, {"TSP", "TSOP"},
      {"TSS", "TSSE"}, {"TST", "TSOT"}, {"TT1", "TIT1"}, {"TT2", "TIT2"}, {"TT3", "TIT3"},
      {"TXT", "TEXT"}, {"TXX", "TXXX"}, {"TYE", "TYER"}, {"UFI", "UFID"}, {"ULT", "USLT"},
      {"WAF", "WOAF"}, {"WAR", "WOAR"}, {"WAS", "WOAS"}, {"WCM", "WCOM"}, {"WCP", "WCOP"},
      {"WPB", "WPUB"}, {"WXX", "WXXX"},
  };
  for (const auto& m : kMap)
    if (id22 == m[0]) return m[1];
  return nullptr;
}

// Strings of a 2.4 text in UTF-8 or UTF-16BE, re-encoded as UTF-16 with byte-order marks,
// which is what 2.3 allows.
std::string ToUtf16Strings(int enc, std::string_view strings) {
  std::string out;
  std::size_t pos = 0;
  while (pos < strings.size()) {
    std::size_t end = FindTerminator(strings, pos, enc);
    bool terminated = end != std::string_view::npos;
    if (!terminated) end = strings.size();
    out += Utf16WithBom(GbToUtf16(DecodeText(enc, strings.substr(pos, end - pos))));
    if (terminated) out += std::string(2, '\0');
    pos = terminated ? end + TerminatorSize(enc) : strings.size();
  }
  return out;
}

// A frame's text fields re-encoded for 2.3 (text frames and the picture's description).
std::string TextFor23(const std::string& id, std::string data) {
  if (data.empty()) return data;
  int enc = static_cast<int>(Byte(data, 0));
  if (enc != 2 && enc != 3) return data;
  if (id[0] == 'T') return "\x01" + ToUtf16Strings(enc, std::string_view(data).substr(1));
  if ((id == "COMM" || id == "USLT") && data.size() >= 4)
    return "\x01" + data.substr(1, 3) + ToUtf16Strings(enc, std::string_view(data).substr(4));
  if (id == "WXXX") {
    std::size_t descEnd = FindTerminator(data, 1, enc);
    if (descEnd == std::string::npos) return data;
    std::string desc = DecodeText(enc, std::string_view(data).substr(1, descEnd - 1));
    return "\x01" + Utf16WithBom(GbToUtf16(desc)) + std::string(2, '\0') +
           data.substr(descEnd + TerminatorSize(enc));
  }
  if (id == "APIC") {
    std::size_t mimeEnd = data.find('\0', 1);
    if (mimeEnd == std::string::npos || mimeEnd + 2 > data.size()) return data;
    std::size_t descStart = mimeEnd + 2;
    std::size_t descEnd = FindTerminator(data, descStart, enc);
    if (descEnd == std::string::npos) return data;
    std::string desc =
        DecodeText(enc, std::string_view(data).substr(descStart, descEnd - descStart));
    return "\x01" + data.substr(1, descStart - 1) + Utf16WithBom(GbToUtf16(desc)) +
           std::string(2, '\0') + data.substr(descEnd + TerminatorSize(enc));
  }
  return data;
}

// An old frame in the form it takes in the new 2.3 tag; nothing when it cannot be carried.
std::optional<RawFrame> FrameFor23(const ParsedTag& tag, const RawFrame& f) {
  RawFrame out;
  if (tag.major == 3) return f;
  if (tag.major == 2) {
    const char* id = V23IdOf(f.id);
    if (!id) return std::nullopt;
    out.id = id;
    out.data = f.data;
    if (out.id == "APIC" && f.data.size() >= 5) {
      std::string format = AsciiLower(f.data.substr(1, 3));
      std::string mime = format == "jpg"   ? "image/jpeg"
                         : format == "-->" ? "-->"
                                           : "image/" + format;
      out.data = f.data.substr(0, 1) + mime + '\0' + f.data.substr(4);
    }
    return out;
  }
  // 2.4: status and format flags move; the extra header bytes change order.
  out.id = f.id;
  out.status = static_cast<unsigned char>((f.status & 0x70) << 1);
  std::string_view data(f.data);
  std::string group, method, length;
  if (f.format & 0x40)
    group = std::string(data.substr(0, 1)),
    data.remove_prefix(std::min<std::size_t>(1, data.size()));
  if (f.format & 0x04)
    method = std::string(data.substr(0, 1)),
    data.remove_prefix(std::min<std::size_t>(1, data.size()));
  if (f.format & 0x01) {
    if (data.size() < 4) return std::nullopt;
    PutPlain32(length, Synchsafe(data, 0));
    data.remove_prefix(4);
  }
  std::string payload = (f.format & 0x02) || tag.unsync ? Deunsync(data) : std::string(data);
  bool compressed = (f.format & 0x08) != 0;
  if (compressed && length.empty()) return std::nullopt;
  if (!compressed && method.empty()) payload = TextFor23(out.id, std::move(payload));
  out.format = static_cast<unsigned char>((compressed ? 0x80 : 0) | (method.empty() ? 0 : 0x40) |
                                          (group.empty() ? 0 : 0x20));
  out.data = (compressed ? length : std::string()) + method + group + payload;
  return out;
}

// A 2.3 frame's content with its grouping byte removed; nothing for compressed or encrypted
// frames.
std::optional<std::string> Payload(const RawFrame& f) {
  if (f.format & 0xc0) return std::nullopt;
  if (f.format & 0x20) return f.data.substr(std::min<std::size_t>(1, f.data.size()));
  return f.data;
}

// The frames of a tag as a 2.3 tag stores them, in file order, taken out of `tag`; both the
// reader and the writer work on this form. Frames that cannot be carried into 2.3 are left out.
std::vector<RawFrame> Frames23(ParsedTag& tag) {
  if (tag.major == 3) return std::move(tag.frames);  // pictures are not copied
  std::vector<RawFrame> out;
  out.reserve(tag.frames.size());
  for (const RawFrame& f : tag.frames)
    if (std::optional<RawFrame> g = FrameFor23(tag, f)) out.push_back(std::move(*g));
  return out;
}

void AppendFrame(std::string& out, const RawFrame& f) {
  out += f.id;
  PutPlain32(out, static_cast<std::uint32_t>(f.data.size()));
  out += static_cast<char>(f.status);
  out += static_cast<char>(f.format);
  out += f.data;
}
void AppendFrame(std::string& out, const char* id, std::string content) {
  AppendFrame(out, RawFrame{id, 0, 0, std::move(content)});
}

// --- Fields -----------------------------------------------------------------------------------

// The 2.3 frame of each field; the year is also read from TDRC when there is no TYER, and
// written to both.
constexpr const char* kFieldIds[14] = {nullptr, "TIT2", "TPE1", "TOPE", "TCOM", "TALB", "TYER",
                                       "COMM",  "USLT", "TRCK", "TCON", "WXXX", "TCOP", "TENC"};
constexpr int kYear = 6, kGenre = 10, kUrl = 11;

// The fields in the order the writer puts their frames.
constexpr int kWriteOrder[] = {13, 11, 12, 7, 8, 6, 3, 4, 5, 2, 10, 9, 1};

// Comments, lyrics and user links may come several to a tag, told apart by a description.
// The field is the frame without a description (the form this program writes); only when
// there is none is it read from the first one. Frames with a description (player data such as
// iTunNORM) are never written as the field, so every write keeps them.
bool IsDescribedField(int n) { return n == 7 || n == 8 || n == kUrl; }

// Whether a comment, lyrics or link payload has an empty description.
bool HasEmptyDescription(std::string_view id, std::string_view data) {
  std::size_t at = id == "WXXX" ? 1 : 4;
  if (data.size() < at) return true;
  int enc = static_cast<int>(Byte(data, 0));
  std::size_t end = FindTerminator(data, at, enc);
  if (end == std::string_view::npos) return data.size() == at;
  std::string_view desc = data.substr(at, end - at);
  // A UTF-16 description may be just its byte-order mark.
  return desc.empty() ||
         (IsWide(enc) && desc.size() == 2 && (desc == "\xff\xfe" || desc == "\xfe\xff"));
}

// Whether frame f belongs to field n, so that a write of the field replaces it: every frame of
// its kind (the year: TYER and TDRC), but of the described kinds only those without one.
bool IsFrameOfField(int n, const RawFrame& f) {
  if (n == kYear && f.id == "TDRC") return true;
  if (f.id != kFieldIds[n]) return false;
  if (!IsDescribedField(n)) return true;
  std::optional<std::string> data = Payload(f);
  return data && HasEmptyDescription(f.id, *data);
}

bool IsFrameOfAnyField(const RawFrame& f) {
  for (int n = 1; n <= 13; ++n)
    if (IsFrameOfField(n, f)) return true;
  return false;
}

// Index of the frame field n is read from; -1 when there is none.
int SourceFrame(const std::vector<RawFrame>& frames, int n) {
  auto first = [&](std::string_view id, bool undescribedOnly) {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].id != id) continue;
      std::optional<std::string> data = Payload(frames[i]);
      if (data && (!undescribedOnly || HasEmptyDescription(id, *data))) return static_cast<int>(i);
    }
    return -1;
  };
  int i = first(kFieldIds[n], IsDescribedField(n));
  if (i < 0 && IsDescribedField(n)) i = first(kFieldIds[n], false);
  if (i < 0 && n == kYear) i = first("TDRC", false);
  return i;
}

std::string TextOfFrame(std::string_view data) {
  if (data.empty()) return {};
  return FirstText(Byte(data, 0), data.substr(1));
}

// Comment and lyrics: encoding, language, description, then the text.
std::string TextAfterDescription(std::string_view data) {
  if (data.size() < 4) return {};
  int enc = static_cast<int>(Byte(data, 0));
  std::size_t end = FindTerminator(data, 4, enc);
  if (end == std::string_view::npos) return FirstText(enc, data.substr(4));
  return FirstText(enc, data.substr(end + TerminatorSize(enc)));
}

// User URL: encoding, description, then the URL in single-byte text.
std::string UrlOfFrame(std::string_view data) {
  if (data.empty()) return {};
  int enc = static_cast<int>(Byte(data, 0));
  std::size_t end = FindTerminator(data, 1, enc);
  if (end == std::string_view::npos) return FrameText(data.substr(1));
  return FrameText(data.substr(end + TerminatorSize(enc)));
}

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

std::string DecimalOf(std::string_view digits) {
  std::size_t i = digits.find_first_not_of('0');
  return i == std::string_view::npos ? "0" : std::string(digits.substr(i));
}

// "(17)", "(17)Rock" and "17" are genre 17; a name stays a name ("((" escapes a bracket).
std::string GenreOf(const std::string& t) {
  if (t.size() > 2 && t[0] == '(') {
    std::size_t close = t.find(')');
    if (close != std::string::npos && AllDigits(std::string_view(t).substr(1, close - 1)))
      return DecimalOf(std::string_view(t).substr(1, close - 1));
  }
  if (AllDigits(t)) return DecimalOf(t);
  if (t.rfind("((", 0) == 0) return t.substr(1);
  return t;
}

// The text the frames give field n; nothing when none of them does.
std::optional<std::string> ReadField(const std::vector<RawFrame>& frames, int n) {
  int i = SourceFrame(frames, n);
  if (i < 0) return std::nullopt;
  std::string data = *Payload(frames[static_cast<std::size_t>(i)]);
  switch (n) {
    case 7:
    case 8:
      return TextAfterDescription(data);
    case kGenre:
      return GenreOf(TextOfFrame(data));
    case kUrl:
      return UrlOfFrame(data);
    default:
      return TextOfFrame(data);
  }
}

// --- Writing ----------------------------------------------------------------------------------

// A text ID3 readers decode alike: ASCII under encoding 0, any other text as UTF-16 with a
// byte-order mark (encoding 1); encoding 0 means ISO-8859-1 to them, so GBK bytes there are
// mojibake. Bytes that are no GB18030 text came from an encoding-0 frame in another single-byte
// encoding (Latin-1 "£1"): Unicode cannot hold them without loss, so they go back as they came.
// False when the text stays under encoding 0.
bool AsUtf16(std::string_view text, std::u16string& units) {
  if (IsAscii(text)) return false;
  units = GbToUtf16(text);
  return Utf16ToGb(units) == text;
}

// Encoding byte and text.
std::string EncodedText(std::string_view text) {
  std::u16string units;
  if (AsUtf16(text, units)) return "\x01" + Utf16WithBom(units);
  return std::string(1, '\0') + std::string(text);
}

// Comment and lyrics: encoding, language "chi", an empty description, the text.
std::string LanguageFrame(std::string_view text) {
  std::u16string units;
  if (AsUtf16(text, units))
    return std::string(
               "\x01"
               "chi") +
           Utf16WithBom(u"") + std::string(2, '\0') + Utf16WithBom(units);
  return std::string(1, '\0') + "chi" + std::string(1, '\0') + std::string(text);
}

// A number is stored as "(17)". A name is stored as it is, but one that begins with "(" gets a
// second one ("((Weird)"), so that it reads back as the same name.
std::string GenreFrameText(const std::string& genre) {
  if (AllDigits(genre)) return "(" + DecimalOf(genre) + ")";
  if (!genre.empty() && genre[0] == '(') return "(" + genre;
  return genre;
}

// The new frames of field n holding `text`.
std::string NewFrames(int n, const std::string& text) {
  std::string out;
  switch (n) {
    case kYear:
      AppendFrame(out, "TDRC", EncodedText(text));
      AppendFrame(out, "TYER", EncodedText(text));
      break;
    case 7:
    case 8:
      AppendFrame(out, kFieldIds[n], LanguageFrame(text));
      break;
    case kGenre:
      AppendFrame(out, "TCON", EncodedText(GenreFrameText(text)));
      break;
    case kUrl:  // the URL itself is always single-byte text
      AppendFrame(out, "WXXX", std::string(2, '\0') + text);
      break;
    default:
      AppendFrame(out, kFieldIds[n], EncodedText(text));
  }
  return out;
}

// The frames of the fields, in writing order, followed by `kept` (the old tag's frames that
// belong to no field). A field with the text it was read with gets back the frames it came
// from; a changed one gets new frames, none when it is empty. An emptied comment, lyrics or
// link that a kept described frame would fill on reading gets an empty frame of its own.
std::string FieldFrames(const Id3v2Tag& tag, const std::vector<RawFrame>& kept) {
  std::string out;
  for (int n : kWriteOrder) {
    const std::string& text = tag.field[static_cast<std::size_t>(n)];
    const Id3v2Tag::Origin& origin = tag.origin[static_cast<std::size_t>(n)];
    if (text == origin.text)
      out += origin.frames;
    else if (!text.empty() || (IsDescribedField(n) && !ReadField(kept, n).value_or("").empty()))
      out += NewFrames(n, text);
  }
  for (const RawFrame& f : kept) AppendFrame(out, f);
  return out;
}

bool WriteTag(std::string_view path, const Id3v2Tag& tag, bool requireFrames);

}  // namespace

bool RemoveId3v2(std::string_view path) {
  std::string file = RegularFileOf(path);
  std::string content;
  if (file.empty() || !ReadWholeFile(file, content)) return false;
  ParsedTag old;
  if (!ParseHeader(content, old)) return true;
  if (old.total > content.size() || IsReadOnlyFile(file)) return false;
  return WriteFileReplacing(file, content.substr(old.total));
}

bool RestoreId3v2(std::string_view path, const Id3v2Tag& recorded) {
  return recorded.field[0].empty() ? RemoveId3v2(path) : WriteTag(path, recorded, false);
}

std::string FrameText(std::string_view bytes) {
  std::size_t start = bytes.find_first_not_of('\0');
  if (start == std::string_view::npos) return {};
  std::size_t end = bytes.find('\0', start);
  return std::string(bytes.substr(start, end == std::string_view::npos ? end : end - start));
}

namespace tags_detail {

bool Id3v2FromFile(const TagFile& file, std::string head, Id3v2Tag& tag) {
  if (!file.ok()) return false;
  ParsedTag parsed;
  if (!ParseHeader(head, parsed) || parsed.total > static_cast<std::size_t>(file.size()))
    return false;
  std::string bytes = std::move(head);
  if (bytes.size() >= parsed.total) {
    bytes.resize(parsed.total);
  } else {
    std::string rest;
    if (!file.ReadAt(static_cast<off_t>(bytes.size()), parsed.total - bytes.size(), rest))
      return false;
    bytes += rest;
  }
  ParseFrames(bytes, parsed);
  std::vector<RawFrame> frames = Frames23(parsed);

  tag.field[0] = "ID3";
  for (int n = 1; n <= 13; ++n) {
    Id3v2Tag::Origin& origin = tag.origin[static_cast<std::size_t>(n)];
    origin = {};
    if (std::optional<std::string> text = ReadField(frames, n))
      tag.field[static_cast<std::size_t>(n)] = origin.text = std::move(*text);
    for (const RawFrame& f : frames)
      if (IsFrameOfField(n, f)) AppendFrame(origin.frames, f);
  }
  return true;
}

}  // namespace tags_detail

bool ReadId3v2(std::string_view path, Id3v2Tag& tag) {
  TagFile file(path);
  return Id3v2FromFile(file, file.ok() ? file.Head(kTagHeadBytes) : std::string(), tag);
}

bool WriteId3v2(std::string_view path, const Id3v2Tag& tag) { return WriteTag(path, tag, true); }

namespace {

// `requireFrames`: a new tag needs a frame; undo may put back a tag that had none.
bool WriteTag(std::string_view path, const Id3v2Tag& tag, bool requireFrames) {
  std::string file = RegularFileOf(path);
  if (file.empty() || IsReadOnlyFile(file)) return false;
  std::string content;
  if (!ReadWholeFile(file, content)) return false;

  std::size_t audioStart = 0;
  std::vector<RawFrame> kept;
  ParsedTag old;
  if (ParseHeader(content, old)) {
    if (old.total > content.size()) return false;
    ParseFrames(std::string_view(content).substr(0, old.total), old);
    for (RawFrame& f : Frames23(old))
      if (!IsFrameOfAnyField(f)) kept.push_back(std::move(f));
    audioStart = old.total;
  }
  std::string frames = FieldFrames(tag, kept);
  if (requireFrames && frames.empty()) return false;
  std::size_t size = frames.size() + kPadding;
  if (size >= kSynchsafeLimit) return false;

  std::string out = "ID3\x03";
  out += '\0';
  out += '\0';
  PutSynchsafe(out, static_cast<std::uint32_t>(size));
  out += frames;
  out.append(kPadding, '\0');
  out.append(content, audioStart, std::string::npos);
  if (out == content) return true;
  return WriteFileReplacing(file, out);
}

}  // namespace

}  // namespace velnor

