#include "app/cli.h"

#include <filesystem>
#include <optional>
#include <ostream>

#include "core/workspace.h"
#include "input/drop.h"
#include "input/fill_list.h"
#include "input/import_export.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "rules/engine.h"
#include "rules/undo.h"

namespace velnor {
namespace {

const char* const kUsage =
    "usage: velnor-cli [--config DIR] [--set NAME=VALUE]... [--read DIR] [--import FILE]\n"
    "                  [PATH...] [--export FILE] [--tab N] [--preview | --execute] [--undo]\n";

// CR and LF inside one output field are written as the two-character escapes.
std::string Escaped(std::string_view gb) {
  std::string out;
  for (char c : GbToUtf8(gb)) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// Notices go to stderr, one line each; questions get the affirmative answer.
class CliNotices : public Notices {
 public:
  explicit CliNotices(std::ostream& err) : err_(err) {}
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

 private:
  void Print(const char* kind, const std::string& title, const std::string& text) {
    std::lock_guard lock(mutex_);
    err_ << kind << '\t' << Escaped(title) << '\t' << Escaped(text) << '\n';
    err_.flush();
  }
  std::ostream& err_;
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
  bool help = false;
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
      }
    } else if (a == "--preview" || a == "--execute") {
      RunMode m = a == "--preview" ? RunMode::Preview : RunMode::Execute;
      if (opt.mode && *opt.mode != m) return "--preview 与 --execute 只能选一个 (choose one)";
      opt.mode = m;
    } else if (a == "--undo") {
      opt.undo = true;
    } else if (a == "--help" || a == "-h") {
      opt.help = true;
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
  return std::nullopt;
}

// After the other notices: one line per row whose new name the preview found in conflict.
void PrintConflicts(const Workspace& ws, std::ostream& err) {
  for (const NameConflict& c : ws.record.Conflicts())
    err << "conflict\t" << Escaped(c.name) << '\t' << Escaped(c.reason) << '\n';
}

void PrintRows(const Workspace& ws, std::ostream& out) {
  int rows = ws.list.RowCount();
  for (int r = 0; r < rows; ++r) {
    FileRow row = ws.list.Row(r);
    out << (row.ticked ? '1' : '0');
    for (const std::string& cell : row.cells) out << '\t' << Escaped(cell);
    out << '\n';
  }
  out << "--\n";
  std::string status = GbToUtf8(ws.status.Get());
  std::string lines;
  for (std::size_t i = 0; i < status.size(); ++i) {
    if (status[i] == '\r' && i + 1 < status.size() && status[i + 1] == '\n') continue;
    lines += status[i];
  }
  out << lines;
  if (!lines.empty() && lines.back() != '\n') out << '\n';
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Options opt;
  if (auto problem = Parse(args, opt)) {
    err << "velnor-cli: " << GbToUtf8(*problem) << '\n' << kUsage;
    return 2;
  }
  if (opt.help) {
    out << kUsage;
    return 0;
  }
  CliNotices notices(err);
  Workspace ws(notices);
  ws.configFolder = opt.config ? *opt.config : ConfigFolder();
  for (const auto& [name, value] : opt.sets) {
    const std::string key = Utf8ToGb(name);
    if (!ws.panel.Has(key) || !ws.panel.Set(key, Utf8ToGb(value))) {
      err << "velnor-cli: " << GbToUtf8("无法设置 (cannot set) ") << name << "=" << value << '\n'
          << kUsage;
      return 2;
    }
  }
  RecoverUnfinishedRun(ws);
  if (opt.read) ReadTreeFolder(ws, *opt.read);
  if (opt.importFile) {
    std::string why;
    if (!ImportList(ws, *opt.importFile, &why)) {
      err << "velnor-cli: " << GbToUtf8(why) << '\n';
      return 2;
    }
  }
  if (!opt.paths.empty()) DropItems(ws, opt.paths);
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
    RunRules(ws, *opt.mode);
    failures = ws.task.failures();
  }
  if (opt.undo) failures += Undo(ws);
  PrintConflicts(ws, err);
  PrintRows(ws, out);
  return failures > 0 ? 1 : 0;
}

}  // namespace velnor
