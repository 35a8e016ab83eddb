/*
 * Builds velnor-cli's texts for people: the usage and help, the version, the control listing, and
 * the names a mistyped --set name is probably meant to be. ListControls picks tabs from the
 * control table and formats each control through ListOne, which draws on KindText, InitialText and
 * OneLine. ClosestControlNames splits names with Characters so that EditDistance counts whole
 * characters, not bytes. It then keeps the nearest names and orders them by tab.
 */
#include "app/cli_help.h"

#include <algorithm>
#include <tuple>

#include "core/panel_state.h"
#include "platform/text.h"
#include "services/update_check.h"
#include "tabs/catalogue.h"

namespace velnor {
namespace {

// Tab 2, for example, gives "2." followed by that tab's caption.
std::string TabTitle(int tab) { return std::to_string(tab) + "." + Tab(tab).caption; }

// CR and LF inside a value are written as the two-character escapes, like every output field.
std::string OneLine(std::string_view text) {
  // Only CR and LF are escaped; other control characters and the backslash itself pass through
  // unchanged.
  std::string out;
  for (char c : text) {
    if (c == '\r') out += "\\r";
    else if (c == '\n') out += "\\n";
    else out += c;
  }
  return out;
}

// A radio's group name is added after "radio:", so radios of one group show the same kind text.
std::string KindText(const ControlDef& c) {
  switch (c.kind) {
    case ControlKind::Check:
      return "box";
    case ControlKind::Radio:
      return "radio:" + c.group;
    case ControlKind::Combo:
      return "combo";
    case ControlKind::Edit:
      return "edit";
    case ControlKind::Date:
      return "date";
    case ControlKind::MenuCheck:
      return "menu";
  }
  return {};
}

// What a control holds before anything is set (the table leaves the obvious ones empty).
std::string InitialText(const ControlDef& c) {
  // A nonempty initial value in the table wins; only an empty one falls back to the default for
  // the control's kind.
  if (!c.initial.empty()) return OneLine(c.initial);
  switch (c.kind) {
    case ControlKind::Check:
    case ControlKind::Radio:
    case ControlKind::MenuCheck:
      return "假";
    case ControlKind::Combo:
      return "0";
    case ControlKind::Date:
      return "今天 (today)";
    case ControlKind::Edit:
      return "";
  }
  return {};
}

// One tab-separated line per control, then each item of a combo on its own line, indented by two
// tabs and prefixed by its index, the value --set takes for a combo.
void ListOne(const ControlDef& c, std::string& out) {
  out += "  " + c.name + '\t' + KindText(c) + '\t' + OneLine(c.caption) + '\t' + "初值=" +
         InitialText(c) + '\n';
  for (std::size_t i = 0; i < c.items.size(); ++i)
    out += "\t\t" + std::to_string(i) + "=" + c.items[i] + '\n';
}

// Each element is one character as CharLengthAt measures it. The length is clamped to at least 1,
// so a zero from CharLengthAt still advances i and the loop ends.
std::vector<std::string> Characters(std::string_view text) {
  std::vector<std::string> chars;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = std::max<std::size_t>(1, CharLengthAt(text, i));
    chars.emplace_back(text.substr(i, n));
    i += n;
  }
  return chars;
}

// Levenshtein distance over one rolling row; `diagonal` carries the previous row's value at j-1.
// Example: a="ab", b="b" starts as row [0,1]; i=1 gives [1,1]; at i=2 the match costs diagonal
// 1+0, so the result is 1. An empty `a` returns b.size().
std::size_t EditDistance(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string CliUsage() {
  return "usage: velnor-cli [--config DIR] [--set NAME=VALUE]... [--read DIR] [--import FILE]\n"
         "                  [PATH...] [--export FILE] [--tab N] [--preview | --execute] [--undo]\n"
         "                  [--undo-run N] [--history] [--preset NAME] [--save-preset NAME]\n"
         "                  [--map FILE | --chain NAME,map:FILE,...]\n"
         "                  [--json] | --presets | --list [TAB|menu] | --help | --version\n";
}

std::string CliHelp() {
  std::string h = "批量更名Velnor 命令行 " + std::string(kRunningVersion) + "\n\n" + CliUsage() +
                  "\n选项 (options):\n"
                  "  --config DIR       设置文件夹：读取其中的设置文件和记录 (settings folder)\n"
                  "  --set NAME=VALUE   设置控件或主菜单勾选项的值，可重复，名称见 --list (set a control)\n"
                  "  --read DIR         读入文件夹，应用 0.过滤 的选项 (read a folder)\n"
                  "  --import FILE      导入列表文件 (import a list)\n"
                  "  PATH...            像拖放一样加入文件和文件夹 (add paths as a drop)\n"
                  "  --export FILE      把列表导出到文件 (export the list)\n"
                  "  --tab N            选择更名类型 0 到 15，默认 0 (choose the tab)\n"
                  "  --preview          预览更名效果，不改动文件 (preview)\n"
                  "  --execute          执行更名 (rename)\n"
                  "  --undo             撤销刚才的更名，无更名时撤销记录中的上一次 (undo)\n"
                  "  --history          列出撤销历史：序号、时间、选项卡、文件数、文件夹，最新的在前 "
                  "(list the runs undo can reach)\n"
                  "  --undo-run N       撤销历史中的第 N 次更名；其文件被之后的更名改动过时拒绝 "
                  "(undo run N of --history)\n"
                  "  --preset NAME      载入方案：设置其选项卡的选项并选中该选项卡，之后的 --set 仍可改动 "
                  "(load a preset)\n"
                  "  --save-preset NAME 把 --tab 所选选项卡的当前选项（含 --set）存为方案 "
                  "(save a preset)\n"
                  "  --presets          列出全部方案：名称、选项卡、各选项的值；其后是保存的方案链："
                  "名称、“方案链”、各步骤 (list presets, then saved chains)\n"
                  "  --chain N1,N2,...  把几个方案依次作用于同一次更名（方案链），每一步处理上一步的结果；"
                  "一步写作“对照表:FILE”（或 map:FILE）时按对照表更名，对照表按文件原来的名称或路径找文件；"
                  "也可以写窗口中保存的方案链的名称 (run presets, lists and saved chains as one chain)\n"
                  "  --map FILE         按对照表更名（与 --preview 或 --execute 一起用）：每行“原名称<TAB>新名称”"
                  "或 CSV“原名称,新名称”，原名称可为完整路径；或每行一个新名称，按列表顺序给勾选的项目 "
                  "(rename from a list)\n"
                  "  --json             以 JSON 行输出：每行一个对象，然后 stats 与各条提示 "
                  "(JSON lines on stdout)\n"
                  "  --list [TAB|menu]  列出一个选项卡（或全部，或主菜单）的控件：名称、种类、文字、"
                  "初值 (list controls)\n"
                  "  --version          显示版本 (show the version)\n"
                  "  --help, -h         显示本说明 (show this help)\n"
                  "\n--set 的值 (values): 选择框和单选框取 真/假、1/0、true/false；组合框取项目序号；"
                  "日期框取 YYYY-MM-DD；编辑框取文字。\n"
                  "\n选项卡 (tabs, --tab N):\n";
  // Four titles per line: the first of each line is indented by two spaces and the others follow a
  // tab. Tab 15 (15%4==3) closes the last line.
  for (int t = 0; t < 16; ++t) h += (t % 4 == 0 ? "  " : "") + TabTitle(t) + (t % 4 == 3 ? "\n" : "\t");
  h += "\n输出 (output): 每个文件一行：勾选(1/0) 和九列文字，以 TAB 分隔；然后一行 \"--\" 和统计信息。"
       "提示写到标准错误。读入或更名超过一秒且标准错误是终端时，显示进度。\n"
       "退出码 (exit status): 0 完成，1 有文件更名失败或撤销被拒绝，2 参数错误（未改动任何文件）。\n"
       "\n例子 (examples):\n"
       "  velnor-cli --read ~/照片 --set 编辑框替换源=IMG_ --set 编辑框替换标=旅行_ --tab 2 --preview\n"
       "      预览把 ~/照片 中文件名里的 IMG_ 替换为 旅行_\n"
       "  velnor-cli --set 单选框新前缀递增=真 --set 编辑框新前缀=照片 --set 选择框递增左边=假 "
       "--set 编辑框附加的文本= --tab 1 --execute a.jpg b.jpg\n"
       "      把两个文件更名为 照片01.jpg、照片02.jpg\n"
       "  velnor-cli --read ~/照片 --chain 去前缀,对照表:新名称.csv,编号 --preview\n"
       "      依次用方案 去前缀、对照表 新名称.csv 和方案 编号，预览最终的名称\n"
       "  velnor-cli --list 2\n"
       "      列出 2.替换 的控件名称，供 --set 使用\n"
       "\n设置 (settings): --config DIR，否则 $VELNOR_CONFIG_DIR，否则 $XDG_CONFIG_HOME/velnor/"
       "（默认 ~/.config/velnor/），其中的 批量更名Velnor.ini 提供规则读取的设置；"
       "主菜单的勾选项总是从程序首次启动时的状态开始。\n";
  return h;
}

std::string CliVersion() { return "批量更名Velnor " + std::string(kRunningVersion) + "\n"; }

// `only` is -2 for every tab, -1 for the menu's items (tab -1 in the table), or a tab number.
std::optional<std::string> ListControls(std::string_view which) {
  int only = -2;  // every tab
  if (which == "menu") {
    only = -1;
  } else if (!which.empty()) {
    // At most two digits keeps std::stoi from throwing or overflowing. "007" is refused here by
    // its length, and "16" to "99" are refused below.
    if (which.size() > 2 || which.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    only = std::stoi(std::string(which));
    if (only > 15) return std::nullopt;
  }
  std::string out;
  // Starting at -1 makes the menu's controls reachable when "menu" is asked for.
  for (int tab = -1; tab < 16; ++tab) {
    if (only != -2 && tab != only) continue;
    if (only == -2 && tab == -1) continue;  // the menu only on request
    out += tab < 0 ? std::string("主菜单 (menu)") : TabTitle(tab);
    out += '\n';
    // The whole table is scanned for each tab, so controls appear in table order.
    for (const ControlDef& c : ControlTable())
      if (c.tab == tab) ListOne(c, out);
  }
  return out;
}

std::vector<std::string> ClosestControlNames(std::string_view name, int tab, std::size_t max) {
  // The typed name goes through PanelState::MenuKey before it is split; the table's names are
  // compared as they stand.
  const std::vector<std::string> wanted = Characters(PanelState::MenuKey(name));
  struct Candidate {
    std::size_t distance;
    const ControlDef* control;
  };
  std::vector<Candidate> all;
  for (const ControlDef& c : ControlTable())
    all.push_back({EditDistance(wanted, Characters(c.name)), &c});
  // With an empty control table there is nothing to suggest.
  if (all.empty()) return {};
  // min_element returns the first of equal distances, so bestTab is the tab of the earliest
  // nearest control in table order.
  auto nearest = std::min_element(all.begin(), all.end(), [](auto& a, auto& b) {
    return a.distance < b.distance;
  });
  // The best and those one character worse; on the given tab first, then on the best one's.
  const std::size_t best = nearest->distance;
  const int bestTab = nearest->control->tab;
  std::vector<Candidate> near;
  for (const Candidate& c : all)
    if (c.distance <= best + 1) near.push_back(c);
  auto rank = [&](const Candidate& c) {
    // Controls on the requested tab rank first, then those on the nearest control's tab, then the
    // rest; within a group, the smaller distance comes first.
    int where = c.control->tab == tab ? 0 : c.control->tab == bestTab ? 1 : 2;
    return std::make_tuple(where, c.distance);
  };
  // A stable sort keeps table order among candidates of equal rank.
  std::stable_sort(near.begin(), near.end(),
                   [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
  std::vector<std::string> names;
  for (const Candidate& c : near) {
    // The size is checked before each push, so `max` 0 yields an empty list.
    if (names.size() == max) break;
    names.push_back(c.control->name);
  }
  return names;
}

}  // namespace velnor
