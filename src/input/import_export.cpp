#include "input/import_export.h"

#include "input/fill_list.h"
#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace velnor {

ExportSettings ReadExportSettings(const std::string& configFolder) {
  const std::string ini = SettingsFilePath(configFolder);
  ExportSettings s;
  std::string items = ReadIniValue(ini, kExportSection, kExportItemsKey);
  s.items = items == "1" ? ExportItems::Selected
            : items == "2" ? ExportItems::Ticked
                           : ExportItems::All;
  s.columns = ReadIniValue(ini, kExportSection, kExportColumnsKey, kExportFullPath);
  return s;
}

bool ApplyExportSettings(Workspace& ws, const ExportSettings& settings) {
  const std::string ini = SettingsFilePath(ws.configFolder);
  const char* items = settings.items == ExportItems::Selected ? "1"
                      : settings.items == ExportItems::Ticked ? "2"
                                                              : "0";
  bool ok = WriteIniValue(ini, kExportSection, kExportItemsKey, items) &&
            WriteIniValue(ini, kExportSection, kExportColumnsKey, settings.columns);
  if (ok) ws.notices.TrayBalloon("已保存", "已经保存当前配置！", BalloonIcon::Information);
  return ok;
}

std::string ExportLine(const std::array<std::string, 9>& cells, const std::string& columns) {
  if (columns == kExportFullPath) return cells[kColFolder] + cells[kColName];
  std::string line;
  line.reserve(columns.size() + 64);
  for (std::size_t i = 0; i < columns.size();) {
    if (columns[i] == '#' && i + 1 < columns.size() && columns[i + 1] >= '1' &&
        columns[i + 1] <= '9') {
      line += cells[static_cast<std::size_t>(columns[i + 1] - '1')];
      i += 2;
    } else {
      // Whole characters, so a "#" inside a multi-byte character is never taken for one.
      std::size_t len = CharLengthAt(columns, i);
      line.append(columns, i, len);
      i += len;
    }
  }
  return line;
}

std::string ExportText(const Workspace& ws, const ExportSettings& settings) {
  std::string text;
  const int rows = ws.list.RowCount();
  for (int r = 0; r < rows; ++r) {
    FileRow row = ws.list.Row(r);
    if (settings.items == ExportItems::Selected && !row.selected) continue;
    if (settings.items == ExportItems::Ticked && !row.ticked) continue;
    std::string line = ExportLine(row.cells, settings.columns);
    if (!text.empty()) text += "\r\n";
    text += line;
  }
  return text;
}

bool ExportList(Workspace& ws, const std::string& file, std::string* why) {
  if (ws.list.RowCount() == 0) {
    ws.notices.TrayBalloon("无数据", "当前不存在可导出的表项信息。", BalloonIcon::Warning);
    if (why) *why = "当前不存在可导出的表项信息。";
    return false;
  }
  std::string text = ExportText(ws, ReadExportSettings(ws.configFolder));
  std::string reason;
  bool ok = WriteFileReplacing(file, text, &reason);
  ws.notices.TrayBalloon("导出", ok ? "导出成功" : "导出失败", BalloonIcon::Information);
  if (!ok && why) *why = "导出失败：" + reason;
  return ok;
}

std::vector<std::string> ReadImportPaths(const std::string& file) {
  std::vector<std::string> paths;
  std::string raw;
  if (!ReadWholeFile(file, raw)) return paths;
  std::string_view bytes = raw;
  const std::string_view bom = "\xEF\xBB\xBF";
  const bool hasBom = bytes.substr(0, bom.size()) == bom;
  if (hasBom) bytes.remove_prefix(bom.size());
  // Other Linux tools write UTF-8; plain ASCII reads the same either way.
  const bool utf8 = hasBom || (IsValidUtf8(bytes) && !IsAscii(bytes));

  // The line as a path, or empty when it names nothing the list can take.
  auto pathOf = [](std::string line) -> std::string {
    // Only absolute paths name a file whatever the current folder; a trailing separator of a
    // folder would leave its row without a name.
    while (line.size() > 1 && line.back() == kPathSeparator) line.pop_back();
    // "." and ".." are no entries of their folder: a row named so would act on the folder
    // itself or on the one above it.
    const std::string name = FileNameOfPath(line);
    if (name == "." || name == "..") return {};
    // The disk sees a path only up to a zero byte: the row would show one name and act on
    // another file.
    if (line.find('\0') != std::string::npos) return {};
    if (IsAbsolutePath(line) && line.size() > 1 && PathExists(line)) return line;
    return {};
  };

  std::size_t start = 0;
  while (start <= bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string path = pathOf(utf8 ? Utf8ToGb(line) : std::string(line));
    // A GBK list (the export's own form) can happen to be valid UTF-8 as well: "茅" is the
    // same two bytes as "é". Without a byte-order mark the GBK reading is tried too.
    if (path.empty() && utf8 && !hasBom) path = pathOf(std::string(line));
    if (!path.empty()) paths.push_back(std::move(path));
    start = end + 1;
  }
  return paths;
}

bool ImportList(Workspace& ws, const std::string& file, std::string* why) {
  std::vector<std::string> paths = ReadImportPaths(file);
  if (paths.empty()) {
    ws.notices.TrayBalloon("格式错误", "您选择的文件格式错误或没有内容！导入失败！",
                           BalloonIcon::Error);
    if (why) *why = "您选择的文件格式错误或没有内容！导入失败！";
    return false;
  }
  // The import changes the rows like any filling, so it must not run beside another task.
  if (!ws.task.TryBegin(TaskKind::Filling)) {
    ws.task.IsBusy(ws.notices);
    if (why) *why = "当前有任务在执行，请先停止该任务！";
    return false;
  }
  FillList(ws, std::move(paths), FillSource::Import);
  ws.task.End();
  return true;
}

}  // namespace velnor
