#include "core/panel_state.h"

#include <atomic>
#include <cstdio>
#include <ctime>

#include "core/control_captions.h"
#include "platform/fs.h"
#include "platform/text.h"

namespace velnor {

const char* const kColumnMenuItems[8] = {"文件预览", "文件大小", "文件类型", "文件属性",
                                         "创建日期", "访问日期", "修改日期", "所属目录"};

namespace {

using K = ControlKind;

std::vector<ControlDef> BuildControlTable() {
  std::vector<ControlDef> t;
  int tab = 0;
  auto add = [&](std::string name, K kind, std::string initial = {}, std::string group = {}) {
    t.push_back({std::move(name), kind, std::move(initial), std::move(group),
                 kind == K::MenuCheck ? -1 : tab, {}, {}});
  };
  auto checks = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) add(n, K::Check);
  };
  auto edits = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) add(n, K::Edit);
  };
  auto combos = [&](std::initializer_list<const char*> names) {
    for (const char* n : names) add(n, K::Combo);
  };
  // Radios of one group; the first named `selected` starts on.
  auto radios = [&](const char* group, const char* selected,
                    std::initializer_list<const char*> names) {
    for (const char* n : names)
      add(n, K::Radio, selected && std::string(n) == selected ? "真" : "假", group);
  };
  // The three NameTarget radios of a tab, whole name selected.
  auto targets = [&](const char* verb, const char* extensionRadio = nullptr) {
    std::string g = std::string(verb) + "目标";
    std::string whole = std::string("单选框") + verb + "文件名";
    radios(g.c_str(), whole.c_str(),
           {whole.c_str(), (std::string("单选框") + verb + "主名").c_str(),
            extensionRadio ? extensionRadio : (std::string("单选框") + verb + "扩展名").c_str()});
  };

  tab = 0;
  // Tab 0: input filter and drop control.
  checks({"选择框允许过滤", "选择框按通配", "选择框按通配区分大小写", "选择框按通配取反",
          "选择框按通配模糊匹配", "选择框按正则", "选择框按正则取反", "选择框按正则忽略大小写",
          "选择框按正则精确匹配", "选择框按大小", "选择框按大小取反", "选择框按日期",
          "选择框按日期取反", "选择框按属性", "选择框按属性取反", "选择框按属性只读",
          "选择框按属性隐藏", "选择框按属性系统", "选择框按属性目录", "选择框按属性存档",
          "选择框包含属性", "选择框拖放_应用到目录树输入", "选择框拖放_遍历子目录",
          "选择框拖放_忽略文件", "选择框拖放_忽略目录", "选择框拖放_忽略首层目录"});
  edits({"编辑框按通配元文本", "编辑框按正则元文本"});
  add("编辑框按大小数值", K::Edit, "1");
  add("组合框按大小单位", K::Combo, "1");
  combos({"组合框按大小方向", "组合框按日期时间类型", "组合框按日期日期方向"});
  add("日期框按日期", K::Date);

  tab = 1;
  // Tab 1: increment.
  add("编辑框数字起始值", K::Edit, "1");
  add("编辑框数字间隔值", K::Edit, "1");
  add("编辑框数字位数", K::Edit, "1");
  add("编辑框附加的文本", K::Edit, "、");
  add("选择框递增左边", K::Check, "真");
  checks({"选择框递增字母", "选择框递增大写", "选择框数位相等", "选择框数字到金额",
          "选择框数字到繁体", "选择框附加于左边"});
  edits({"编辑框新前缀", "编辑框新后缀"});
  radios("递增主名", "单选框前缀不变",
         {"单选框前缀不变", "单选框前缀统一", "单选框原前缀递增", "单选框新前缀递增"});
  radios("递增扩展名", "单选框后缀不变",
         {"单选框后缀不变", "单选框后缀统一", "单选框原后缀递增", "单选框新后缀递增"});

  tab = 2;
  // Tab 2: replace.
  targets("替换");
  edits({"编辑框替换源", "编辑框替换标", "编辑框替换次数"});
  checks({"选择框替换区分大小写"});

  tab = 3;
  // Tab 3: delete.
  targets("删除");
  radios("删除方式", "单选框删除目标字符串", {"单选框删除目标字符串", "单选框删除目标位置"});
  edits({"编辑框删除源", "编辑框代替文本"});
  combos({"组合框删除方向"});
  checks({"选择框逆向寻找", "选择框目标位置按字节", "选择框保留目标字符串",
          "选择框目标字符串区分大小写"});

  tab = 4;
  // Tab 4: convert.
  targets("转换", "单选框转换写扩展名");
  combos({"组合框数字到汉字", "组合框字母大小写", "组合框汉字大小写", "组合框内码转换"});
  edits({"编辑框头连接符", "编辑框尾连接符"});

  tab = 5;
  // Tab 5: clear.
  targets("清除");
  checks({"选择框清除半角字母", "选择框清除大写字母", "选择框清除半角数字", "选择框清除半角字符",
          "选择框清除全角字母", "选择框清除全角字符", "选择框清除全角符号", "选择框清除小写字母",
          "选择框清除半角符号", "选择框清除全角数字"});

  tab = 6;
  // Tab 6: insert.
  targets("插入");
  edits({"编辑框插入位置", "编辑框插入字符"});
  combos({"组合框按字符", "组合框插入方向"});
  checks({"选择框越位不插"});

  tab = 7;
  // Tab 7: attributes.
  checks({"选择框属性只读", "选择框属性隐藏", "选择框属性系统", "选择框属性目录",
          "选择框属性存档"});

  tab = 8;
  // Tab 8: times, three blocks.
  for (const char* block : {"创建", "访问", "修改"}) {
    std::string b(block);
    add("选择框修改" + b + "时间", K::Check);
    add("日期框" + b + "时间_日期", K::Date);
    for (const char* part : {"_小时", "_分钟", "_秒", "_毫秒"}) add("编辑框" + b + "时间" + part, K::Edit);
    add("选择框" + b + "时间_不改日期", K::Check);
  }

  tab = 9;
  // Tab 9: MP3 tags.
  radios("标签操作", "单选框标签读出",
         {"单选框标签读出", "单选框标签写入", "单选框标签转换", "单选框标签复制"});
  radios("标签版本", "单选框版本2", {"单选框版本1", "单选框版本2"});
  radios("标签复制", nullptr,
         {"单选框版本1到版本2", "单选框版本2到版本1", "单选框交换标签", "单选框互补标签"});
  edits({"编辑框标签读出表达式", "编辑框头连接符1", "编辑框尾连接符1"});
  checks({"选择框交换标签版本"});
  combos({"组合框数字到汉字1", "组合框字母大小写1", "组合框汉字大小写1", "组合框内码转换1"});
  for (int n = 1; n <= 13; ++n) {
    add("选择框标签" + std::to_string(n), K::Check);
    add("编辑框标签" + std::to_string(n), K::Edit);
  }

  tab = 10;
  // Tab 10: pinyin.
  targets("拼音");
  radios("拼音大小写", "单选框拼音字首大写",
         {"单选框拼音全部大写", "单选框拼音全部小写", "单选框拼音全首大写", "单选框拼音字首大写"});
  add("编辑框拼音间隔符", K::Edit, " ");
  edits({"编辑框拼音附加文本"});
  combos({"组合框拼音附于方向"});
  checks({"选择框首拼模式"});

  tab = 11;
  // Tab 11: content.
  radios("内容来源", "单选框其他行文本", {"单选框其他行文本", "单选框其他网页标题"});
  edits({"编辑框行数"});
  checks({"选择框空则取下一行"});

  tab = 12;
  // Tab 12: regular expression.
  targets("正则");
  edits({"编辑框正则_匹配", "编辑框正则_替换"});
  checks({"选择框正则_全局匹配", "选择框正则_区分大小写", "选择框正则_多行模式"});

  tab = 13;
  // Tab 13: path. The separator of this platform stands where the template joins folders.
  add("编辑框目录路径", K::Edit, "[父目录]/[主名]");
  combos({"组合框目录操作"});

  tab = 14;
  // Tab 14: append text.
  combos({"组合框文本追加位置"});
  edits({"编辑框追加的文本"});
  // Read-only: the explanation that opens the question for a byte or character position.
  add("编辑框字节字符", K::Edit,
      "首先我们需要知道的是，字节和字符的区别。\r\n"
      "字节是依据字符的存储尺寸而言的，一般半角字符都是按字节计算的，一个半角字符等于 1 字节，"
      "如英文的a、b、c和阿拉伯数字1、2、3，而汉字和一些特殊符号都是全角字符，一个全角字符等于 2 "
      "字节；\r\n"
      "而字符则是依据字符的纯粹数量而言的，有多少个字符就有多少个字符长度，不管是全角还是半角，"
      "英文还是中文，抑或其他字符。");
  // The number each of the items 2 to 5 of 组合框文本追加位置 carries.
  for (int item = 2; item <= 5; ++item)
    add("组合框文本追加位置_项值" + std::to_string(item), K::Edit, "0");
  checks({"选择框清空内容"});

  tab = 15;
  // Tab 15: meta-variables.
  add("选择框启用元变量", K::Check, "真");
  edits({"编辑框元变量测试"});

  // Check items of the main menu, at their first-start state.
  auto menu = [&](const char* caption, bool on) { add(caption, K::MenuCheck, on ? "真" : "假"); };
  menu("显示上方工具条", true);
  menu("显示下方状态条", true);
  menu("保持程序位于最前端", true);
  menu("自动调节", true);
  for (int c = 0; c < 8; ++c) menu(kColumnMenuItems[c], c < 3);
  menu("预览GIF、JPG、 BMP等图像文件", true);
  menu("预览MP3、WAV、MID等音乐文件", true);
  menu("预览TXT、INI、INF等文本文件", true);
  menu("实时预览更名效果(前20条)", true);
  menu("单击输入(默认是双击输入)", false);
  menu("禁止播放", false);
  menu("退出程序时询问", false);
  menu("以上操作都不予询问", false);
  menu("拖放列表前清空", false);
  menu("读入列表前清空", true);
  menu("导入列表前清空", true);

  for (ControlDef& c : t) {
    if (c.kind == K::MenuCheck) {
      c.caption = c.name;
      continue;
    }
    auto it = ControlCaptions().find(c.name);
    if (it == ControlCaptions().end()) continue;
    c.caption = it->second.caption;
    c.items = it->second.items;
  }
  return t;
}

std::string Today() {
  CalendarTime t = LocalCalendarTime(std::time(nullptr));
  char buf[48];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
  return buf;
}

// "真"/"假" for the spellings a box accepts; empty when the text is none of them.
std::string BoolText(std::string_view v) {
  if (v == "真" || v == "1" || v == "true" || v == "True" || v == "TRUE") return "真";
  if (v == "假" || v == "0" || v == "false" || v == "False" || v == "FALSE") return "假";
  return {};
}

bool IsDateText(std::string_view v) {
  if (v.size() != 10 || v[4] != '-' || v[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (v[i] < '0' || v[i] > '9') return false;
  return true;
}

void WarnUnknownName(std::string_view name) {
  std::fprintf(stderr, "velnor: no control is named \"%s\"\n", GbToUtf8(name).c_str());
}

std::atomic<PanelState::UnknownNameHandler> unknownNameHandler{WarnUnknownName};

}  // namespace

void PanelState::SetUnknownNameHandler(UnknownNameHandler handler) {
  unknownNameHandler.store(handler ? handler : WarnUnknownName);
}

const std::vector<ControlDef>& ControlTable() {
  static const std::vector<ControlDef> table = BuildControlTable();
  return table;
}

PanelState::PanelState() {
  std::string today = Today();
  for (const ControlDef& c : ControlTable()) {
    std::string v = c.initial;
    if (v.empty()) {
      switch (c.kind) {
        case K::Check:
        case K::Radio:
        case K::MenuCheck:
          v = "假";
          break;
        case K::Combo:
          v = "0";
          break;
        case K::Date:
          v = today;
          break;
        case K::Edit:
          break;
      }
    }
    values_.emplace(c.name, v);
  }
}

const ControlDef* PanelState::Find(std::string_view name) const {
  static const std::map<std::string, const ControlDef*, std::less<>> index = [] {
    std::map<std::string, const ControlDef*, std::less<>> m;
    for (const ControlDef& c : ControlTable()) m.emplace(c.name, &c);
    return m;
  }();
  auto it = index.find(name);
  if (it == index.end()) it = index.find(MenuKey(name));
  return it == index.end() ? nullptr : it->second;
}

const ControlDef* PanelState::Known(std::string_view name) const {
  const ControlDef* c = Find(name);
  if (!c) unknownNameHandler.load()(name);
  return c;
}

std::string PanelState::MenuKey(std::string_view caption) {
  // "&12、xxx" -> "xxx"
  if (caption.size() < 2 || caption[0] != '&') return std::string(caption);
  std::size_t i = 1;
  while (i < caption.size() && caption[i] >= '0' && caption[i] <= '9') ++i;
  std::string_view comma = "、";
  if (i > 1 && caption.substr(i, comma.size()) == comma) return std::string(caption.substr(i + comma.size()));
  return std::string(caption);
}

bool PanelState::Has(std::string_view name) const { return Find(name) != nullptr; }

std::string PanelState::Get(std::string_view name) const {
  const ControlDef* c = Known(name);
  if (!c) return {};
  std::lock_guard lock(mutex_);
  return values_.find(c->name)->second;
}

bool PanelState::Flag(std::string_view name) const { return Get(name) == "真"; }

std::int64_t PanelState::Number(std::string_view name) const { return ToInteger(Get(name)); }

bool PanelState::Set(std::string_view name, std::string_view value) {
  const ControlDef* c = Known(name);
  if (!c) return false;
  std::string v(value);
  switch (c->kind) {
    case K::Check:
    case K::Radio:
    case K::MenuCheck:
      v = BoolText(value);
      if (v.empty()) return false;
      break;
    case K::Combo:
      if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
      break;
    case K::Date:
      if (!IsDateText(value)) return false;
      break;
    case K::Edit:
      break;
  }
  std::vector<std::string> changed;
  std::function<void(const std::string&)> listener;
  {
    std::lock_guard lock(mutex_);
    // Boxes that may not be ticked together: ticking one unticks the other.
    static const std::pair<const char*, const char*> kExclusive[] = {
        {"选择框拖放_忽略目录", "选择框拖放_忽略文件"},
    };
    if (c->kind == K::Check && v == "真") {
      for (auto [a, b] : kExclusive) {
        const char* other = c->name == a ? b : c->name == b ? a : nullptr;
        if (!other) continue;
        std::string& ov = values_[other];
        if (ov != "假") {
          ov = "假";
          changed.push_back(other);
        }
      }
    }
    if (c->kind == K::Radio && v == "真") {
      for (const ControlDef& other : ControlTable()) {
        if (other.group != c->group || other.name == c->name) continue;
        std::string& ov = values_[other.name];
        if (ov != "假") {
          ov = "假";
          changed.push_back(other.name);
        }
      }
    }
    std::string& cur = values_[c->name];
    if (cur != v) {
      cur = v;
      changed.push_back(c->name);
    }
    if (!changed.empty()) version_.fetch_add(1, std::memory_order_acq_rel);
    listener = listener_;
  }
  if (listener)
    for (const std::string& n : changed) listener(n);
  return true;
}

ColumnsShown PanelState::Columns() const {
  ColumnsShown cols;
  for (int c = 1; c < kColumnCount; ++c) cols.shown[c] = Flag(kColumnMenuItems[c - 1]);
  cols.shown[kColName] = true;
  return cols;
}

void PanelState::SetChangeListener(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace velnor
