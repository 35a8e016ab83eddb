// What the window shows of the current row's file without being asked: a picture, the head of a
// text file, the tags and lyrics of an MP3 file, a shortcut's target, a sound; and the saving of
// an MP3 file's lyrics. Everything here reads the disk, so the window calls it off its thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/panel_state.h"
#include "core/workspace.h"

namespace velnor {

enum class PreviewKind { Other, Image, Text, Music, Shortcut };
// By the lower-case extension of the name.
PreviewKind PreviewKindOf(std::string_view name);

// The three menu switches.
struct PreviewSwitches {
  bool image = true;
  bool music = true;
  bool text = true;
};
PreviewSwitches ReadPreviewSwitches(const PanelState& panel);

// A text file shows at most this many bytes.
constexpr std::size_t kPreviewTextBytes = 10000;

enum class PreviewPage { None, Image, Text };
enum class PreviewSound { Stop, Play };

struct ContentPreviewPlan {
  std::string name;
  std::string path;
  // Status bar parts 0 to 2: position from 1, number of rows, size in bytes with separators.
  std::string position, rowCount, size;
  PreviewPage page = PreviewPage::None;
  std::string title;  // the preview window's title
  std::string text;   // the text page: the file's head, or "没有内容"
  bool noContent = false;
  // Status bar part 3, when `setsStatus` (a tag summary or a shortcut's target).
  bool setsStatus = false;
  std::string status;
  // Set when an MP3 file was summarised: its lyrics (may be empty) and the popup text for them
  // (empty when there are none).
  bool summarised = false;
  std::string lyrics;
  std::string lyricsPopup;
  PreviewSound sound = PreviewSound::Stop;
};

// Everything the preview of this row shows, except the decoded picture (the window decodes it).
ContentPreviewPlan PlanContentPreview(std::string_view name, std::string_view folder, int row,
                                      int rowCount, PreviewSwitches switches);

// The first `maxBytes` bytes of a regular file (links followed); false when it cannot be read.
// A pipe or device under the name is never waited on.
bool ReadFileHead(std::string_view path, std::size_t maxBytes, std::string& out);
// "1,234,567".
std::string ThousandsText(std::int64_t value);
// Width in pixels of a status bar part holding this text.
int StatusPartWidth(std::string_view text);
// Where a shortcut points: a symbolic link's target, or a desktop entry's URL (links) or Exec
// line; empty when it is none.
std::string ShortcutTargetOf(std::string_view path);

// The menu command: saves the ID3v2 lyrics of the row's MP3 file to the file `askPath` names
// (given the proposed main name; empty when cancelled), and says how it went in a balloon.
void ExtractLyrics(Workspace& ws, int row,
                   const std::function<std::string(const std::string& mainName)>& askPath);

}  // namespace velnor
