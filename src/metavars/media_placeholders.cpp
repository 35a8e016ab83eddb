/*
 * Defines the 17 media placeholders, each a token, the fact kind it needs, a formatter from
 * MediaFacts to text and an explanation. MentionedMediaFacts ORs the kinds whose tokens occur in a
 * name template. ReadPlaceholderFacts then reads only those kinds for one path. For MP3 files it
 * reads the tags through ID3 rather than ReadMediaFacts. A missing taken time falls back to the
 * file's modification time. Text facts are turned into name components last. Every formatter
 * yields empty text for an absent fact.
 */
#include "metavars/media_placeholders.h"

#include <cstdio>

#include "metavars/meta_variables.h"
#include "platform/folder_handles.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "tags/id3_genres.h"
#include "tags/id3_read.h"

namespace velnor {
namespace {

std::string Number(const std::optional<int>& n) { return n ? std::to_string(*n) : std::string(); }

std::string Text(const std::optional<std::string>& t) { return t ? *t : std::string(); }

// The time fields are written as the file time placeholders write theirs: no leading zeros.
template <int CalendarTime::*field>
std::string TakenField(const MediaFacts& f) {
  // The member pointer picks the field, so one template serves all six taken placeholders; month 5
  // prints as "5".
  return f.taken ? std::to_string((*f.taken).*field) : std::string();
}

// h:mm:ss, whole seconds.
std::string Duration(const MediaFacts& f) {
  if (!f.durationMs) return {};
  // Integer division drops the milliseconds: 205999 ms is 205 s, printed "0:03:25".
  const std::int64_t s = *f.durationMs / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(s / 3600),
                static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
  return text;
}

// The leading number of an ID3 text ("3/12", "2003-05-06"); none when it starts with none.
std::optional<int> LeadingNumber(const std::string& text) {
  int n = 0, digits = 0;
  for (char c : text) {
    // Reading stops at the first non-digit or after nine digits, which keeps n within int: "3/12"
    // gives 3, "2003-05-06" gives 2003.
    if (c < '0' || c > '9' || digits == 9) break;
    n = n * 10 + (c - '0'), ++digits;
  }
  // A leading zero value counts as absent, so "0" or "00/12" gives no track or year.
  if (digits == 0 || n == 0) return std::nullopt;
  return n;
}

std::optional<std::string> Present(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return text;
}

// A genre given by its number in the ID3v1 list reads as its name.
std::optional<std::string> GenreOf(const std::string& text) {
  // Only an all-digit text of at most three characters is looked up in the ID3v1 list. A number
  // the list has no name for yields no genre, and longer digit strings stay text.
  if (!text.empty() && text.find_first_not_of("0123456789") == std::string::npos &&
      text.size() <= 3) {
    std::string_view name = Id3v1GenreName(static_cast<int>(ToInteger(text)));
    return name.empty() ? std::nullopt : Present(std::string(name));
  }
  return Present(text);
}

// Title, artist, album, track, year and genre of an MP3 file: the ID3v2 field, else the ID3v1
// one.
void ReadMp3Tags(std::string_view path, FolderHandles* folders, MediaFacts& f) {
  Id3v1Tag v1;
  Id3v2Tag v2;
  Id3TagsFound found = folders ? ReadId3Tags(*folders, path, v1, v2) : ReadId3Tags(path, v1, v2);
  // The ID3v2 value wins when that tag was found and the field is non-empty. Otherwise the ID3v1
  // value is used if that tag was found, else empty.
  auto field = [&](int inV2, int inV1) -> std::string {
    if (found.v2 && !v2.field[inV2].empty()) return v2.field[inV2];
    return found.v1 ? v1.field[inV1] : std::string();
  };
  f.title = Present(field(1, 1));
  f.artist = Present(field(2, 2));
  f.album = Present(field(5, 3));
  f.year = LeadingNumber(field(6, 4));
  f.track = LeadingNumber(field(9, 7));
  f.genre = GenreOf(field(10, 8));
}

// Each text a file gives becomes one part of a name.
void MakeNameComponents(MediaFacts& f) {
  // Absent texts stay absent; only present ones are converted.
  for (auto* text : {&f.cameraMake, &f.cameraModel, &f.title, &f.artist, &f.album, &f.genre})
    if (*text) **text = NameComponentOf(std::move(**text));
}

}  // namespace

const std::vector<MediaPlaceholder>& MediaPlaceholders() {
  static const std::vector<MediaPlaceholder> list = {
      {"[拍摄年]", kFactTaken, TakenField<&CalendarTime::year>,
       "返回照片或视频的拍摄年份：照片取 EXIF 或 XMP 里的拍摄时间，"
       "视频取文件里记下的创建时间，都没有则取文件的修改时间，例如：2023"},
      {"[拍摄月]", kFactTaken, TakenField<&CalendarTime::month>,
       "返回拍摄月份（取法同拍摄年），例如：5"},
      {"[拍摄日]", kFactTaken, TakenField<&CalendarTime::day>,
       "返回拍摄日（取法同拍摄年），例如：6"},
      {"[拍摄时]", kFactTaken, TakenField<&CalendarTime::hour>,
       "返回拍摄时（取法同拍摄年），例如：14"},
      {"[拍摄分]", kFactTaken, TakenField<&CalendarTime::minute>,
       "返回拍摄分（取法同拍摄年），例如：8"},
      {"[拍摄秒]", kFactTaken, TakenField<&CalendarTime::second>,
       "返回拍摄秒（取法同拍摄年），例如：9"},
      {"[相机品牌]", kFactCamera, [](const MediaFacts& f) { return Text(f.cameraMake); },
       "返回照片或视频里记下的相机品牌，没有则为空，例如：Canon"},
      {"[相机型号]", kFactCamera, [](const MediaFacts& f) { return Text(f.cameraModel); },
       "返回照片或视频里记下的相机型号，没有则为空，例如：Canon EOS R6"},
      {"[图像宽度]", kFactSize, [](const MediaFacts& f) { return Number(f.width); },
       "返回图片或视频的宽度（像素，按拍摄方向转正后），例如：4000"},
      {"[图像高度]", kFactSize, [](const MediaFacts& f) { return Number(f.height); },
       "返回图片或视频的高度（像素，按拍摄方向转正后），例如：3000"},
      {"[媒体时长]", kFactDuration, Duration,
       "返回音频或视频的时长（时:分:秒），例如：0:03:25"},
      {"[歌曲标题]", kFactTags, [](const MediaFacts& f) { return Text(f.title); },
       "返回音频文件标签里的歌曲标题，例如：月亮代表我的心"},
      {"[歌手]", kFactTags, [](const MediaFacts& f) { return Text(f.artist); },
       "返回音频文件标签里的歌手，例如：邓丽君"},
      {"[专辑]", kFactTags, [](const MediaFacts& f) { return Text(f.album); },
       "返回音频文件标签里的专辑，例如：经典老歌"},
      {"[音轨号]", kFactTags, [](const MediaFacts& f) { return Number(f.track); },
       "返回音频文件标签里的音轨号，例如：3"},
      {"[年份]", kFactTags, [](const MediaFacts& f) { return Number(f.year); },
       "返回音频文件标签里的年份，例如：1977"},
      {"[流派]", kFactTags, [](const MediaFacts& f) { return Text(f.genre); },
       "返回音频文件标签里的流派，例如：Pop"},
  };
  return list;
}

unsigned MentionedMediaFacts(std::string_view text) {
  unsigned kinds = 0;
  // Every token begins with "[", so a text without one can skip the 17 searches.
  if (text.find('[') == std::string_view::npos) return 0;
  for (const MediaPlaceholder& p : MediaPlaceholders())
    if (text.find(p.token) != std::string_view::npos) kinds |= p.kind;
  return kinds;
}

MediaFactsRead ReadPlaceholderFacts(std::string_view path, unsigned kinds,
                                    FolderHandles* folders) {
  MediaFactsRead read{kinds, {}};
  // No kinds means no file access; the facts stay default and every formatter gives empty text.
  if (!kinds) return read;
  MediaFacts& f = read.facts;
  // The extension is lowered before comparing, so ".MP3" counts. For such files the tag kind is
  // removed from what ReadMediaFacts reads, and the ID3 reader fills those fields afterwards.
  const bool mp3Tags = (kinds & kFactTags) && AsciiLower(ExtensionOfPath(path)) == "mp3";
  f = ReadMediaFacts(path, mp3Tags ? kinds & ~kFactTags : kinds, folders);
  if (mp3Tags) ReadMp3Tags(path, folders, f);
  if ((kinds & kFactTaken) && !f.taken) {
    // With the separator kept in the folder part, "/m/a.jpg" splits into "/m/" and "a.jpg".
    const std::size_t cut = path.rfind(kPathSeparator) + 1;  // 0 without a separator
    FileTimes times = folders
                          ? folders->ReadTimes(path.substr(0, cut), path.substr(cut), kTimeModified)
                          : ReadFileTimes(path);
    // A zero year means the times could not be read; taken then stays absent.
    if (times.modified.year != 0) f.taken = times.modified;
  }
  // The conversion runs after all reading, so tags from either source are converted the same way.
  MakeNameComponents(f);
  return read;
}

}  // namespace velnor
