// The kept print settings: the file "打印配置.txt" in the settings folder, one section
// "打印设置", GBK text.
#pragma once

#include <string>

namespace velnor {

inline constexpr const char* kPrintSettingsFileName = "打印配置.txt";
inline constexpr const char* kPrintSection = "打印设置";

enum class ColourScheme { Default, Builtin, CustomRows, CustomColumns };

// A colour number: red + green × 256 + blue × 65536.
constexpr int ColourNumber(int red, int green, int blue) {
  return red | (green << 8) | (blue << 16);
}
constexpr int ColourRed(int colour) { return colour & 0xFF; }
constexpr int ColourGreen(int colour) { return (colour >> 8) & 0xFF; }
constexpr int ColourBlue(int colour) { return (colour >> 16) & 0xFF; }

// The paper sizes of `纸张`, in its order.
struct PaperSize {
  const char* caption;
  int widthMm;
  int heightMm;
};
inline constexpr PaperSize kPaperSizes[] = {
    {"A3纸(297x420毫米)", 297, 420},   {"A4纸(210x297毫米)", 210, 297},
    {"A5纸(148x210毫米)", 148, 210},   {"B4纸(250x354毫米)", 250, 354},
    {"B5纸(182x257毫米)", 182, 257},   {"四开(215x275毫米)", 215, 275},
    {"十六开(146x215毫米)", 146, 215}, {"三十二开(97x151毫米)", 97, 151},
};
inline constexpr int kPaperCount = static_cast<int>(sizeof kPaperSizes / sizeof kPaperSizes[0]);

// The page-number positions of `页号位置`, in its order (0: none).
inline constexpr const char* kPageNumberPositions[] = {"无页号", "上左", "上中", "上右",
                                                       "下左",   "下中", "下右"};
inline constexpr int kPageNumberPositionCount = 7;

struct PrintSettings {
  std::string title;
  std::string header;  // up to three parts separated by "|"
  std::string footer;
  std::string remark;
  int paper = 1;  // index into kPaperSizes
  bool landscape = false;
  int pageNumberPosition = 5;
  std::string fontSize;     // points; empty: the list's own size
  std::string rowsPerPage;  // empty: as many as fit
  bool serialColumn = false;
  bool centred = true;
  ColourScheme scheme = ColourScheme::Default;
  int rowTitleColour = ColourNumber(222, 223, 206);
  int oddRowColour = ColourNumber(255, 255, 255);
  int evenRowColour = ColourNumber(239, 239, 222);
  int columnTitleColour = ColourNumber(222, 223, 206);
  int oddColumnColour = ColourNumber(255, 255, 255);
  int evenColumnColour = ColourNumber(239, 239, 222);

  bool operator==(const PrintSettings&) const = default;
};

std::string PrintSettingsPath(const std::string& configFolder);
// Fills `settings` from the file; keys the file lacks keep their values. False when there is no
// file.
bool ReadPrintSettings(const std::string& configFolder, PrintSettings& settings);
// Writes every key at once, through a temporary file renamed over the old one.
bool WritePrintSettings(const std::string& configFolder, const PrintSettings& settings);

}  // namespace velnor
