/*
 * Maps the menus' check items, the menu style and the window placement onto keys of one ini file.
 * SettingsFile keeps only the file path, and Read and Write pass each call straight to the ini
 * helpers, so nothing is cached and every value is read or written on its own. MenuOptions is the
 * fixed table: RestoreMenuOptions walks all of it at start, and SaveMenuOption searches it by
 * caption for one item. The menu style and the window placement use their own keys and text
 * formats.
 */
#include "services/settings.h"

#include <algorithm>

#include "platform/ini.h"
#include "platform/text.h"

namespace velnor {

SettingsFile::SettingsFile(std::string configFolder)
    : path_(SettingsFilePath(configFolder)) {}

std::string SettingsFile::Read(std::string_view section, std::string_view key,
                               std::string_view fallback) const {
  return ReadIniValue(path_, section, key, fallback);
}

bool SettingsFile::Write(std::string_view section, std::string_view key, std::string_view value) {
  return WriteIniValue(path_, section, key, value);
}

// Built once, on the first call, by the lambda; the static vector lives for the whole program, so
// pointers into it stay valid.
const std::vector<MenuOption>& MenuOptions() {
  static const std::vector<MenuOption> options = [] {
    std::vector<MenuOption> o = {
        {"显示下方状态条", "状态条", "是否显示", "真", true},
        {"显示上方工具条", "工具条", "是否显示", "真", true},
        {"保持程序位于最前端", "保持前端", "是否保持", "真", false},
        {"禁止播放", "背景音乐", "是否播放", "假", false},
        {"自动调节", "列宽调节", "自动调节", "真", true},
        {"预览GIF、JPG、 BMP等图像文件", "即时预览", "图像预览", "真", true},
        {"预览MP3、WAV、MID等音乐文件", "即时预览", "音乐预览", "真", true},
        {"预览TXT、INI、INF等文本文件", "即时预览", "文本预览", "真", true},
        {"退出程序时询问", "程序操作", "关闭询问", "", false},
        {"以上操作都不予询问", "关闭系统", "是否提示", "真", true, true},
        {"拖放列表前清空", "输入文件", "拖放前清空", "", false},
        {"读入列表前清空", "输入文件", "读入前清空", "真", false},
        {"导入列表前清空", "输入文件", "导入前清空", "真", false},
        {"实时预览更名效果(前20条)", "即时预览", "列表预览", "真", true},
        {"单击输入(默认是双击输入)", "鼠标输入", "单击输入", "假", false},
    };
    // Columns shown at first start are hidden only by "假"; the others shown only by "真".
    for (int c = 0; c < 8; ++c)
      o.push_back({kColumnMenuItems[c], "选择列", kColumnMenuItems[c], c < 3 ? "真" : "假", c < 3});
    return o;
  }();
  return options;
}

// Linear search by caption; the first match wins, and null means the item keeps no option.
const MenuOption* FindMenuOption(std::string_view item) {
  for (const MenuOption& o : MenuOptions())
    if (item == o.item) return &o;
  return nullptr;
}

void RestoreMenuOptions(const SettingsFile& file, PanelState& panel) {
  for (const MenuOption& o : MenuOptions()) {
    const std::string value = file.Read(o.section, o.key, o.fallback);
    // Example: "以上操作都不予询问" with no key reads its fallback "真", and clearIfFalse makes that on;
    // inverted then turns the mark to "假". "退出程序时询问" with no key reads "", which is not "真", so it
    // is unmarked.
    const bool keyOn = o.clearIfFalse ? value != "假" : value == "真";
    panel.Set(o.item, keyOn != o.inverted ? "真" : "假");
  }
}

bool SaveMenuOption(SettingsFile& file, const PanelState& panel, std::string_view item) {
  const MenuOption* o = FindMenuOption(item);
  if (!o) return false;
  // The inverse of the restore: marking "以上操作都不予询问" writes "假" to its key.
  const bool keyOn = panel.Flag(o->item) != o->inverted;
  return file.Write(o->section, o->key, keyOn ? "真" : "假");
}

int ReadMenuStyle(const SettingsFile& file) {
  const std::string value = file.Read("菜单风格", "配色方案", "1");
  // Only a single digit from 1 to 6 counts; "12" or "0" fall back to 1.
  if (value.size() == 1 && value[0] >= '1' && value[0] <= '6') return value[0] - '0';
  return 1;
}

void SaveMenuStyle(SettingsFile& file, int style) {
  file.Write("菜单风格", "配色方案", std::to_string(style));
}

std::optional<WindowPlacement> ReadWindowPlacement(const SettingsFile& file) {
  const std::string value = file.Read("窗口尺寸", "矩形");
  if (value.empty() || !IsValidGb(value)) return std::nullopt;
  WindowPlacement p;
  // For maximised, "3" is the whole stored text, so no coordinates come with it.
  if (value == "3") {
    p.maximised = true;
    return p;
  }
  int* fields[] = {&p.left, &p.top, &p.width, &p.height};
  std::size_t start = 0;
  for (int* field : fields) {
    // Example: "10,20,800" fills left, top and width. The last piece sets start one past the end,
    // so the loop stops and height stays 0. Any pieces past the fourth are ignored.
    if (start > value.size()) break;
    const std::size_t comma = std::min(value.find(',', start), value.size());
    const std::int64_t n = ToInteger(value.substr(start, comma - start));
    *field = static_cast<int>(std::clamp<std::int64_t>(n, -1'000'000, 1'000'000));
    start = comma + 1;
  }
  return p;
}

void SaveWindowPlacement(SettingsFile& file, const WindowPlacement& placement) {
  std::string text = "3";
  if (!placement.maximised)
    text = std::to_string(placement.left) + "," + std::to_string(placement.top) + "," +
           std::to_string(placement.width) + "," + std::to_string(placement.height);
  file.Write("窗口尺寸", "矩形", text);
}

}  // namespace velnor
