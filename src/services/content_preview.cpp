/*
 * Builds the preview of the current row's file from its extension and the three menu switches.
 * PlanContentPreview fills one ContentPreviewPlan: the status bar figures, an image or text page,
 * an MP3 tag summary with lyrics, a shortcut's target and whether sound plays or stops.
 * ReadFileHead is the one bounded, non-blocking reader, used both for the text page and for
 * desktop entries. ExtractLyrics is separate: it reads a listed row's ID3v2 tag and writes its
 * lyrics where the caller's dialog says, reporting the outcome in a tray balloon.
 */
#include "services/content_preview.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>

#include "platform/file_descriptor.h"
#include "platform/fs.h"
#include "platform/shell.h"
#include "platform/text.h"
#include "rules/content_rule.h"
#include "rules/file_name.h"
#include "rules/tag_rule.h"
#include "tags/id3_read.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"

namespace velnor {
namespace {

// Each list is matched exactly against a lower-cased extension, so "JPG" and "jpg" both count as
// images but "jpeg" falls to Other.
constexpr std::array<std::string_view, 5> kImageExtensions = {"gif", "jpg", "bmp", "ico", "cur"};
constexpr std::array<std::string_view, 17> kTextExtensions = {
    "txt",  "ini",  "inf",   "bat", "key", "reg", "log", "h",  "htm",
    "html", "shtm", "shtml", "asp", "php", "jsp", "js",  "css"};
constexpr std::array<std::string_view, 3> kMusicExtensions = {"mp3", "wav", "mid"};
// "desktop" is the desktop's own kind of shortcut; "lnk" names the links the program makes.
constexpr std::array<std::string_view, 2> kShortcutExtensions = {"lnk", "desktop"};

// A desktop entry is a small text file; more than this is not one.
constexpr std::size_t kDesktopEntryBytes = 64 * 1024;

// Linear search; the lists are a few entries long.
template <std::size_t N>
bool OneOf(const std::array<std::string_view, N>& list, std::string_view ext) {
  return std::find(list.begin(), list.end(), ext) != list.end();
}

std::string LowerExtension(std::string_view name) { return AsciiLower(ExtensionOfPath(name)); }

// The value of `key` in the "[Desktop Entry]" group of a desktop file's text.
std::string DesktopEntryValue(std::string_view text, std::string_view key) {
  // Only lines after a "[Desktop Entry]" header count; any other header switches matching off
  // until that header comes back.
  bool inEntry = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('[')) {
      inEntry = line == "[Desktop Entry]";
    } else if (inEntry && line.starts_with(key) && line.size() > key.size()) {
      std::string_view rest = line.substr(key.size());
      std::size_t eq = rest.find_first_not_of(' ');
      if (eq != std::string_view::npos && rest[eq] == '=') {
        rest.remove_prefix(eq + 1);
        std::size_t first = rest.find_first_not_of(' ');
        // The first matching line wins; a key with nothing after '=' gives an empty value.
        return first == std::string_view::npos ? std::string() : std::string(rest.substr(first));
      }
    }
  }
  return {};
}

// Status bar part 3 of an MP3 file, with its lyrics.
void SummariseMp3(const std::string& path, ContentPreviewPlan& plan) {
  Id3v1Tag v1;
  Id3v2Tag v2;
  // Both tags are read; the summary draws on either one, and writes the lyrics it finds into
  // plan.lyrics.
  ReadId3Tags(path, v1, v2);
  std::string summary = TagSummaryText(&v1, &v2, " ", &plan.lyrics);
  plan.summarised = true;
  plan.setsStatus = true;
  plan.status = summary.empty() ? std::string("当前MP3文件没有任何标签信息") : summary;
  // The popup stays empty when there are no lyrics, so the window shows none.
  if (!plan.lyrics.empty()) plan.lyricsPopup = "歌词摘要：\r\n\r\n" + plan.lyrics;
}

void Balloon(Workspace& ws, const char* title, const std::string& text, BalloonIcon icon) {
  ws.notices.TrayBalloon(title, text, icon);
}

}  // namespace

PreviewKind PreviewKindOf(std::string_view name) {
  const std::string ext = LowerExtension(name);
  if (OneOf(kImageExtensions, ext)) return PreviewKind::Image;
  if (OneOf(kTextExtensions, ext)) return PreviewKind::Text;
  if (OneOf(kMusicExtensions, ext)) return PreviewKind::Music;
  if (OneOf(kShortcutExtensions, ext)) return PreviewKind::Shortcut;
  return PreviewKind::Other;
}

PreviewSwitches ReadPreviewSwitches(const PanelState& panel) {
  return {panel.Flag("预览GIF、JPG、 BMP等图像文件"), panel.Flag("预览MP3、WAV、MID等音乐文件"),
          panel.Flag("预览TXT、INI、INF等文本文件")};
}

bool ReadFileHead(std::string_view path, std::size_t maxBytes, std::string& out) {
  out.clear();
  // O_NONBLOCK keeps open() from waiting on a FIFO with no writer; the S_ISREG check then refuses
  // it and devices.
  FileDescriptor fd = FileDescriptor::Open(ToDiskPath(path), O_RDONLY | O_NONBLOCK);
  if (!fd.valid()) return false;
  struct stat st {};
  if (fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  // The buffer is the smaller of `maxBytes` and the file size: a 300-byte file read with a limit
  // of 10000 gives 300 bytes. An empty file gives true with empty `out`.
  out.resize(std::min<std::size_t>(maxBytes, static_cast<std::size_t>(st.st_size)));
  std::int64_t got = fd.Read(out.data(), out.size());
  if (got < 0) {
    out.clear();
    return false;
  }
  // Shrinks to what one read returned, which may be fewer bytes than were asked for.
  out.resize(static_cast<std::size_t>(got));
  return true;
}

std::string ThousandsText(std::int64_t value) {
  std::string digits = std::to_string(value < 0 ? -value : value);
  std::string text;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it: for "1234567"
    // (7 digits) that is before i=1 and i=4, giving "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
    text += digits[i];
  }
  return value < 0 ? "-" + text : text;
}

int StatusPartWidth(std::string_view text) {
  // About 6.25 pixels a byte plus 35 of margin: eight bytes give 85.
  return static_cast<int>(6.25 * static_cast<double>(text.size()) + 35);
}

std::string ShortcutTargetOf(std::string_view path) {
  // A symbolic link gives its target whatever its extension; any other file needs ".desktop", so a
  // regular ".lnk" file gives an empty target.
  if (ExaminePath(path).isLink) return ReadShortcutTarget(path);
  if (LowerExtension(path) != "desktop") return {};
  std::string head;
  if (!ReadFileHead(path, kDesktopEntryBytes, head)) return {};
  std::string target = DesktopEntryValue(head, "URL");
  // A link entry's URL is preferred; Exec is the fallback. The result is converted from UTF-8 to
  // GB.
  if (target.empty()) target = DesktopEntryValue(head, "Exec");
  return Utf8ToGb(target);
}

ContentPreviewPlan PlanContentPreview(std::string_view name, std::string_view folder, int row,
                                      int rowCount, PreviewSwitches switches) {
  ContentPreviewPlan plan;
  plan.name = std::string(name);
  // `folder` is joined to the name as it is, so it must already end with a separator.
  plan.path = std::string(folder) + plan.name;
  plan.position = std::to_string(row + 1);
  plan.rowCount = std::to_string(rowCount);
  plan.size = ThousandsText(ExaminePath(plan.path).size);

  const PreviewKind kind = PreviewKindOf(name);
  if (kind == PreviewKind::Image && switches.image) {
    plan.page = PreviewPage::Image;
    plan.title = plan.name + " - 预览图像";
  } else if (kind == PreviewKind::Text && switches.text) {
    plan.page = PreviewPage::Text;
    plan.title = plan.name + " - 预览文本。摘要信息（前10000）";
    std::string head;
    ReadFileHead(plan.path, kPreviewTextBytes, head);
    plan.text = DecodeTextFile(head, true);
    // Only spaces count as blank here: an empty file, or one of spaces alone, shows the no-content
    // text.
    if (plan.text.find_first_not_of(' ') == std::string::npos) {
      plan.noContent = true;
      plan.text = "没有内容";
    }
  }

  const std::string ext = LowerExtension(name);
  // The tag summary does not depend on the music switch; only the sound below does.
  if (ext == "mp3") SummariseMp3(plan.path, plan);
  // Switching music off stops the sound that is playing, as any row that is no music does.
  plan.sound =
      kind == PreviewKind::Music && switches.music ? PreviewSound::Play : PreviewSound::Stop;
  if (kind == PreviewKind::Shortcut) {
    plan.setsStatus = true;
    plan.status = "指向目标：" + ShortcutTargetOf(plan.path);
  }
  return plan;
}

void ExtractLyrics(Workspace& ws, int row,
                   const std::function<std::string(const std::string& mainName)>& askPath) {
  // A negative or out-of-range row, including -1 for no selection, gets a warning and writes
  // nothing.
  if (row < 0 || row >= ws.list.RowCount()) {
    Balloon(ws, "没有选定文件",
            "您还没有选定列表框中的文件。\r\n只有选定了之后才能判断歌词存在与否。",
            BalloonIcon::Warning);
    return;
  }
  const std::string name = ws.list.Cell(row, kColName);
  const SplitName parts = SplitFileName(name);
  const bool mp3 = AsciiLower(parts.extension) == "mp3";
  Id3v2Tag tag;
  // Only an MP3 file is read; for any other file the tag stays default and its lyrics are empty,
  // which selects the "not an MP3" message below.
  if (mp3) ReadId3v2(ws.list.FullPath(row), tag);
  const std::string& lyrics = tag.field[8];
  if (lyrics.empty()) {
    Balloon(ws, "当前没有歌词！",
            mp3 ? "这虽然是MP3音乐文件，但是不包含歌词。" : "这不是一个MP3音乐文件！",
            BalloonIcon::Warning);
    return;
  }
  const std::string target = askPath(parts.main);
  // An empty answer means the dialog was cancelled; no balloon is shown then.
  if (target.empty()) return;
  Balloon(ws, "保存歌词",
          WriteFileReplacing(target, lyrics)
              ? "写出成功，MP3音乐的内置歌词已经保存到本地，您可用记事本等程序打开它"
              : "写出失败！请检查该写出位置是否被占用",
          BalloonIcon::Information);
}

}  // namespace velnor
