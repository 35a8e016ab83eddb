#include "app/cli.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "app/cli_help.h"
#include "app/cli_json.h"
#include "app/cli_progress.h"
#include "core/workspace.h"
#include "input/drop.h"
#include "input/fill_list.h"
#include "input/import_export.h"
#include "platform/fs.h"
#include "platform/legacy_text.h"
#include "platform/raw_names.h"
#include "platform/text.h"
#include "rules/engine.h"
#include "rules/map_rule.h"
#include "rules/undo.h"
#include "services/preset_chains.h"
#include "services/presets.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

// CR and LF inside one output field are written as the two-character escapes: the UTF-8 of
// `gb` is appended in runs between them. `scratch` keeps its storage from one cell to the next.
// UTF-8 of internal text for output: a name not in UTF-8 in it as its likeliest decoding
// (--json adds its bytes).
void ShownUtf8Into(std::string_view gb, std::string& out) {
  if (HoldsRawBytes(gb)) GbToUtf8Into(ShownText(gb), out);
  else GbToUtf8Into(gb, out);
}

std::string ShownUtf8(std::string_view gb) {
  std::string out;
  ShownUtf8Into(gb, out);
  return out;
}

void AppendEscaped(std::string& out, std::string_view gb, std::string& scratch) {
  ShownUtf8Into(gb, scratch);
  std::size_t run = 0;
  for (std::size_t i = 0; i < scratch.size(); ++i) {
    const char c = scratch[i];
    if (c != '\r' && c != '\n') continue;
    out.append(scratch, run, i - run);
    out += c == '\r' ? "\\r" : "\\n";
    run = i + 1;
  }
  out.append(scratch, run, std::string::npos);
}

std::string EscapedBytes(std::string_view bytes) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && b != '\\') {
      out.push_back(c);
    } else {
      out += {'\\', 'x', kHex[b >> 4], kHex[b & 15]};
    }
  }
  return out;
}

std::string Escaped(std::string_view gb) {
  std::string out, scratch;
  AppendEscaped(out, gb, scratch);
  return out;
}

// Notices go to stderr, one line each (with --json: kept for stdout after the statistics);
// questions get the affirmative answer.
class CliNotices : public Notices {
 public:
  CliNotices(ProgressLine& progress, JsonLines* json) : progress_(progress), json_(json) {}
  void TrayBalloon(const std::string& title, const std::string& text, BalloonIcon) override {
    Print("balloon", title, text);
  }
  void HideTrayBalloon() override {}
  void ShowTipsPopup(const std::string& title, const std::string& text, const std::string&,
                     std::function<void()>) override {
    Print("popup", title, text);
  }
  MessageAnswer ShowMessageBox(const std::string& text, MessageStyle style,
                               const std::string& title) override {
    Print("message", title, text);
    return style.buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
  }

  // Every notice line goes through here: `kind` TAB title TAB text (internal text).
  void Print(const char* kind, const std::string& title, const std::string& text) {
    std::lock_guard lock(mutex_);
    if (json_) {
      json_->Notice(kind, GbToUtf8(title), ShownUtf8(text));
      return;
    }
    progress_.WriteLine(kind + ('\t' + Escaped(title)) + '\t' + Escaped(text) + '\n');
  }

 private:
  ProgressLine& progress_;
  JsonLines* json_;
  std::mutex mutex_;
};

struct Options {
  std::optional<std::string> config;
  std::vector<std::pair<std::string, std::string>> sets;
  std::optional<std::string> read;
  std::optional<std::string> importFile;
  std::optional<std::string> exportFile;
  std::vector<std::string> paths;
  int tab = kTabFilter;
  std::optional<RunMode> mode;
  bool undo = false;
  bool history = false;
  std::optional<int> undoRun;
  std::optional<std::string> preset, savePreset, map;
  std::vector<std::string> chain;
  bool presets = false;
  bool help = false;
  bool version = false;
  bool json = false;
  bool tabGiven = false;
  std::optional<std::string> list;  // --list: the tab, "menu" or empty for all
};

// An absolute path without "." and ".." parts: a row named ".." would stand for a parent folder.
// Nothing when there is no such path: an empty argument names no file (it must not become the
// working folder), and a relative one cannot be placed when the working folder cannot be read
// (removed, or deeper than getcwd reaches).
std::optional<std::string> Absolute(const std::string& utf8) {
  if (utf8.empty()) return std::nullopt;
  std::string path = utf8;
  if (path[0] != '/') {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (ec || !cwd.is_absolute()) return std::nullopt;
    path = cwd.string() + "/" + path;
  }
  path = std::filesystem::path(path).lexically_normal().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return FromDiskPath(path);
}

// The undo history, newest first: its number for --undo-run, when, the tab, how many files and
// the folder of the first.
void PrintHistory(const std::vector<PastRun>& runs, JsonLines* json, std::ostream& out) {
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const PastRun& r = runs[i];
    const std::string tab = PastRunTitle(r);
    if (json) {
      json->Object({{"run", std::to_string(i + 1)},
                    {"time", JsonString(GbToUtf8(PastRunTimeText(r)))},
                    {"tab", std::to_string(r.tab)},
                    {"tabName", JsonString(GbToUtf8(tab))},
                    {"changed", std::to_string(r.changed)},
                    {"folder", JsonString(GbToUtf8(r.folder))}});
    } else {
      out << GbToUtf8(std::to_string(i + 1) + "\t" + PastRunTimeText(r) + "\t" + tab + "\t" +
                      std::to_string(r.changed) + " 个文件\t" + r.folder)
          << '\n';
    }
  }
}

std::string NoPathMessage(const std::string& option, const std::string& utf8) {
  std::string what = option.empty() ? "路径" : Utf8ToGb(option) + " 的路径";
  if (utf8.empty()) return what + "为空 (empty path)";
  return what + "无法确定：当前文件夹不可读 (cannot read the working folder): " + Utf8ToGb(utf8);
}

// Fills `opt`; on a bad argument returns its message (internal text, like every literal here).
std::optional<std::string> Parse(const std::vector<std::string>& args, Options& opt) {
  auto value = [&](std::size_t& i) -> std::optional<std::string> {
    if (i + 1 >= args.size()) return std::nullopt;
    return args[++i];
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--config" || a == "--set" || a == "--read" || a == "--import" || a == "--tab" ||
        a == "--export") {
      auto v = value(i);
      if (!v) return "选项 " + Utf8ToGb(a) + " 缺少参数 (missing value)";
      std::optional<std::string> path;
      if (a != "--set" && a != "--tab") {
        path = Absolute(*v);
        if (!path) return NoPathMessage(a, *v);
      }
      if (a == "--config") {
        opt.config = path;
      } else if (a == "--set") {
        auto eq = v->find('=');
        if (eq == std::string::npos || eq == 0)
          return "--set 需要 NAME=VALUE 的形式 (expected NAME=VALUE): " + Utf8ToGb(*v);
        opt.sets.emplace_back(v->substr(0, eq), v->substr(eq + 1));
      } else if (a == "--read") {
        opt.read = path;
      } else if (a == "--import") {
        opt.importFile = path;
      } else if (a == "--export") {
        opt.exportFile = path;
      } else {
        if (v->empty() || v->find_first_not_of("0123456789") != std::string::npos ||
            v->size() > 2 || std::stoi(*v) > 15)
          return "--tab 需要 0 到 15 之间的数字 (expected a tab number 0-15): " + Utf8ToGb(*v);
        opt.tab = std::stoi(*v);
        opt.tabGiven = true;
      }
    } else if (a == "--preview" || a == "--execute") {
      RunMode m = a == "--preview" ? RunMode::Preview : RunMode::Execute;
      if (opt.mode && *opt.mode != m) return "--preview 与 --execute 只能选一个 (choose one)";
      opt.mode = m;
    } else if (a == "--undo") {
      opt.undo = true;
    } else if (a == "--history") {
      opt.history = true;
    } else if (a == "--preset" || a == "--save-preset") {
      auto v = value(i);
      if (!v) return "选项 " + Utf8ToGb(a) + " 缺少参数 (missing value)";
      (a == "--preset" ? opt.preset : opt.savePreset) = Utf8ToGb(*v);
    } else if (a == "--presets") {
      opt.presets = true;
    } else if (a == "--chain") {
      auto v = value(i);
      if (!v || v->empty()) return "选项 --chain 缺少参数 (missing value)";
      std::string names = Utf8ToGb(*v);
      for (std::size_t start = 0;;) {
        const std::size_t comma = names.find(',', start);
        std::string item = names.substr(start, comma - start);
        // A list step's file is found from the working folder, as --map's is.
        if (std::optional<std::string> file = NameMapItemPath(item)) {
          std::optional<std::string> path = Absolute(GbToUtf8(*file));
          if (!path) return NoPathMessage("--chain", GbToUtf8(*file));
          item = NameMapItem(*path);
        }
        opt.chain.push_back(std::move(item));
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
    } else if (a == "--map") {
      auto v = value(i);
      if (!v) return "选项 --map 缺少参数 (missing value)";
      auto path = Absolute(*v);
      if (!path) return NoPathMessage("--map", *v);
      opt.map = *path;
    } else if (a == "--undo-run") {
      auto v = value(i);
      if (!v) return "选项 --undo-run 缺少参数 (missing value)";
      if (v->empty() || v->size() > 3 || v->find_first_not_of("0123456789") != std::string::npos ||
          std::stoi(*v) < 1)
        return "--undo-run 需要撤销历史中的序号 (expected a run number from --history): " +
               Utf8ToGb(*v);
      opt.undoRun = std::stoi(*v);
    } else if (a == "--help" || a == "-h") {
      opt.help = true;
    } else if (a == "--version") {
      opt.version = true;
    } else if (a == "--json") {
      opt.json = true;
    } else if (a == "--list") {
      // The tab is optional: only a number or "menu" after it is one.
      opt.list = std::string();
      if (i + 1 < args.size() && !args[i + 1].empty() &&
          (args[i + 1] == "menu" ||
           args[i + 1].find_first_not_of("0123456789") == std::string::npos))
        opt.list = args[++i];
      if (!ListControls(*opt.list))
        return "--list 需要 0 到 15 之间的数字或 menu (expected a tab number 0-15 or menu): " +
               Utf8ToGb(*opt.list);
    } else if (a.size() > 1 && a[0] == '-' && a != "-") {
      return "未知的选项 (unknown option): " + Utf8ToGb(a);
    } else {
      std::optional<std::string> path = Absolute(a);
      if (!path) return NoPathMessage("", a);
      opt.paths.push_back(*path);
    }
  }
  // The folder to read may be reached through a link (a linked music folder, /var/run).
  std::error_code ec;
  if (opt.read && !std::filesystem::is_directory(ToDiskPath(*opt.read), ec))
    return "--read 需要一个文件夹 (not a folder): " + *opt.read;
  if (opt.importFile && !PathExists(*opt.importFile))
    return "--import 的文件不存在 (no such file): " + *opt.importFile;
  for (const std::string& p : opt.paths)
    if (!PathExists(p)) return "路径不存在 (no such path): " + p;
  if ((opt.map || !opt.chain.empty()) && !opt.mode)
    return std::string(opt.map ? "--map" : "--chain") + " 需要 --preview 或 --execute (needs a mode)";
  if (opt.map && !opt.chain.empty()) return "--map 与 --chain 只能选一个 (choose one)";
  return std::nullopt;
}

// The statistics text of status-bar part 3 with CR LF as line breaks, ending with one.
std::string StatisticsLines(const Workspace& ws) {
  std::string status = GbToUtf8(ws.status.Get());
  std::string lines;
  for (std::size_t i = 0; i < status.size(); ++i) {
    if (status[i] == '\r' && i + 1 < status.size() && status[i + 1] == '\n') continue;
    lines += status[i];
  }
  if (!lines.empty() && lines.back() != '\n') lines += '\n';
  return lines;
}

void PrintRows(const Workspace& ws, std::ostream& out) {
  // Rows go out through one buffer, in large writes: a million rows are printed as fast as
  // they are read.
  constexpr std::size_t kChunk = 1 << 16;
  std::string buffer, scratch;
  buffer.reserve(kChunk + 4096);
  int rows = ws.list.RowCount();
  for (int r = 0; r < rows; ++r) {
    FileRow row = ws.list.Row(r);
    buffer += row.ticked ? '1' : '0';
    for (const std::string& cell : row.cells) {
      buffer += '\t';
      AppendEscaped(buffer, cell, scratch);
    }
    buffer += '\n';
    if (buffer.size() >= kChunk) {
      out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
      buffer.clear();
    }
  }
  out.write(buffer.data(), static_cast<std::streamsize>(buffer.size()));
  out << "--\n" << StatisticsLines(ws);
}

void PrintJsonRows(const Workspace& ws, int failures, JsonLines& json) {
  int rows = ws.list.RowCount();
  for (int r = 0; r < rows; ++r) {
    FileRow row = ws.list.Row(r);
    std::vector<std::pair<std::string, std::string>> cells;
    for (int c = 0; c < kColumnCount; ++c)
      cells.emplace_back(GbToUtf8(kColumnHeaders[c]), ShownUtf8(row.cells[c]));
    // The bytes of a name or folder not in UTF-8, as the disk has them: ASCII as it is, every
    // other byte as \xHH.
    for (const auto& [key, column] : {std::pair{"rawName", kColName}, {"rawFolder", kColFolder}})
      if (HoldsRawBytes(row.cells[column]))
        cells.emplace_back(key, EscapedBytes(ToDiskPath(row.cells[column])));
    json.Row(row.ticked, cells);
  }
  json.Stats(StatisticsLines(ws), failures);
}

// The refusal of a --set for a name no control bears, with the names it was probably meant to be.
std::string UnknownControlMessage(const std::string& name, const std::string& value, int tab) {
  std::string message = "无法设置 (cannot set) " + name + "=" + value + "：未知的控件名 (unknown control)";
  std::vector<std::string> near = ClosestControlNames(name, tab);
  for (std::size_t i = 0; i < near.size(); ++i)
    message += (i == 0 ? "；相近的名称 (did you mean): " : "、") + near[i];
  return message + "；--list 列出全部名称 (--list shows every name)";
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool errIsTerminal) {
  Options opt;
  if (auto problem = Parse(args, opt)) {
    err << "velnor-cli: " << GbToUtf8(*problem) << '\n' << CliUsage();
    return 2;
  }
  if (opt.help) {
    out << GbToUtf8(CliHelp());
    return 0;
  }
  if (opt.version) {
    out << GbToUtf8(CliVersion());
    return 0;
  }
  if (opt.list) {
    out << GbToUtf8(*ListControls(*opt.list));
    return 0;
  }
  // Progress only for a person watching a terminal; with --json nothing but JSON is written.
  std::optional<JsonLines> json;
  if (opt.json) json.emplace(out);
  ProgressLine progress(err, errIsTerminal && !opt.json);
  CliNotices notices(progress, json ? &*json : nullptr);
  Workspace ws(notices);
  ws.configFolder = opt.config ? *opt.config : ConfigFolder();
  // A rule set first, so the --sets that follow can change what it holds.
  if (opt.preset) {
    std::optional<Preset> preset = FindPreset(ws.configFolder, *opt.preset);
    if (!preset) {
      err << "velnor-cli: " << GbToUtf8("没有名为“" + *opt.preset + "”的方案 (no such preset)")
          << '\n';
      return 2;
    }
    ApplyPreset(*preset, ws.panel);
    if (!opt.tabGiven) opt.tab = preset->tab;
  }
  for (const auto& [name, value] : opt.sets) {
    const std::string key = Utf8ToGb(name);
    if (!ws.panel.Has(key)) {
      err << "velnor-cli: " << GbToUtf8(UnknownControlMessage(key, Utf8ToGb(value),
                                                               opt.tabGiven ? opt.tab : -1))
          << '\n' << CliUsage();
      return 2;
    }
    if (!ws.panel.Set(key, Utf8ToGb(value))) {
      err << "velnor-cli: " << GbToUtf8("无法设置 (cannot set) ") << name << "=" << value << '\n'
          << CliUsage();
      return 2;
    }
  }
  if (opt.savePreset) {
    std::string why;
    if (!SavePreset(ws.configFolder, *opt.savePreset, opt.tab, ws.panel, &why)) {
      err << "velnor-cli: --save-preset: " << GbToUtf8(why) << '\n';
      return 2;
    }
  }
  if (opt.presets) {
    std::string why;
    std::vector<Preset> presets = ReadPresets(ws.configFolder, &why);
    if (!why.empty()) {
      err << "velnor-cli: " << GbToUtf8(why) << '\n';
      return 2;
    }
    // The saved chains after the rule sets, marked as such in the second field.
    std::vector<PresetChain> chains = ReadPresetChains(ws.configFolder, &why);
    if (!why.empty()) {
      err << "velnor-cli: " << GbToUtf8(why) << '\n';
      return 2;
    }
    out << GbToUtf8(PresetListText(presets) + PresetChainListText(chains));
    return 0;
  }
  RecoverUnfinishedRun(ws);
  if (opt.read) {
    progress.Begin(ws, "读入");
    ReadTreeFolder(ws, *opt.read);
    progress.End();
  }
  if (opt.importFile) {
    std::string why;
    progress.Begin(ws, "导入");
    bool imported = ImportList(ws, *opt.importFile, &why);
    progress.End();
    if (!imported) {
      err << "velnor-cli: " << GbToUtf8(why) << '\n';
      return 2;
    }
  }
  if (!opt.paths.empty()) {
    progress.Begin(ws, "拖放");
    DropItems(ws, opt.paths);
    progress.End();
  }
  if (opt.exportFile) {
    std::string why;
    if (!ExportList(ws, *opt.exportFile, &why)) {
      err << "velnor-cli: --export: " << GbToUtf8(why) << '\n';
      return 2;
    }
  }
  ws.activeTab.store(opt.tab);
  int failures = 0;
  if (opt.mode) {
    progress.Begin(ws, *opt.mode == RunMode::Preview ? "预览" : "更名");
    std::string why;
    const bool ran = opt.map             ? RunNameMap(ws, *opt.mode, *opt.map, &why)
                     : !opt.chain.empty() ? RunPresetChain(ws, *opt.mode, opt.chain, &why)
                                          : (RunRules(ws, *opt.mode), true);
    progress.End();
    if (!ran) {
      err << "velnor-cli: " << (opt.map ? "--map: " : "--chain: ") << GbToUtf8(why) << '\n';
      return 2;
    }
    failures = ws.task.failures();
  }
  if (opt.undo) {
    progress.Begin(ws, "撤销");
    failures += Undo(ws);
    progress.End();
  }
  bool refused = false;
  if (opt.undoRun) {
    progress.Begin(ws, "撤销");
    const int result = UndoPastRun(ws, *opt.undoRun);
    progress.End();
    // A refusal has been told as a notice; nothing was changed.
    refused = result < 0;
    if (!refused) failures += result;
  }
  if (opt.history) {
    PrintHistory(UndoHistory(ws), json ? &*json : nullptr, out);
    if (json) json->FlushNotices();
    return failures > 0 || refused ? 1 : 0;
  }
  // After the other notices: one line per row whose new name the preview found in conflict.
  for (const NameConflict& c : ws.conflicts.Conflicts()) notices.Print("conflict", c.name, c.reason);
  if (json) {
    PrintJsonRows(ws, failures, *json);
    json->FlushNotices();
  } else {
    PrintRows(ws, out);
  }
  return failures > 0 || refused ? 1 : 0;
}

}  // namespace velnor
