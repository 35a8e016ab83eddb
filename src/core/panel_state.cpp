/*
 * Holds the value of every control the core knows, keyed by name, in one table built from the tab
 * catalogue plus the main menu's check items. The constructor fills each value from its initial
 * text or a default for its kind. Set checks a value against the control's kind, applies the
 * mutual exclusions under the mutex, moves the version on, and then tells the listener outside the
 * lock. Every read or write first resolves the name through a static index, and names that are not
 * in it go to a handler that can be replaced.
 */
#include "core/panel_state.h"

#include <atomic>
#include <cstdio>
#include <ctime>

#include "platform/fs.h"
#include "platform/text.h"
#include "tabs/catalogue.h"

namespace velnor {

// Captions for columns 1 to 8 in column order; Columns reads column c from entry c-1.
const char* const kColumnMenuItems[8] = {"文件预览", "文件大小", "文件类型", "文件属性",
                                         "创建日期", "访问日期", "修改日期", "所属目录"};

namespace {

using K = ControlKind;

// Tab controls come first, then the menu check items; the captions of all MenuCheck entries are
// then set to their names.
std::vector<ControlDef> BuildControlTable() {
  std::vector<ControlDef> t;
  for (const TabDescription& tab : TabCatalogue())
    t.insert(t.end(), tab.controls.begin(), tab.controls.end());
  auto add = [&](std::string name, K kind, std::string initial) {
    t.push_back({std::move(name), kind, std::move(initial), {}, -1, {}, {}, {}});
  };

  // Check items of the main menu, at their first-start state.
  auto menu = [&](const char* caption, bool on) { add(caption, K::MenuCheck, on ? "真" : "假"); };
  menu("显示上方工具条", true);
  menu("显示下方状态条", true);
  menu("保持程序位于最前端", true);
  menu("自动调节", true);
  // At first start only the first three column items are ticked: preview, size and type.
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

  for (ControlDef& c : t)
    if (c.kind == K::MenuCheck) c.caption = c.name;
  return t;
}

// The default of a date box: the local date as "YYYY-MM-DD", the only shape IsDateText accepts.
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

// Checks only the shape, so "9999-99-99" passes while "2024-1-05" does not.
bool IsDateText(std::string_view v) {
  if (v.size() != 10 || v[4] != '-' || v[7] != '-') return false;
  for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
    if (v[i] < '0' || v[i] > '9') return false;
  return true;
}

void WarnUnknownName(std::string_view name) {
  std::fprintf(stderr, "velnor: no control is named \"%s\"\n", GbToUtf8(name).c_str());
}

// Atomic so that SetUnknownNameHandler can swap the handler while other threads are reading or
// writing values.
std::atomic<PanelState::UnknownNameHandler> unknownNameHandler{WarnUnknownName};

}  // namespace

void PanelState::SetUnknownNameHandler(UnknownNameHandler handler) {
  // Passing null restores the default stderr warning.
  unknownNameHandler.store(handler ? handler : WarnUnknownName);
}

const std::vector<ControlDef>& ControlTable() {
  // Built once on first use; Find keeps pointers into this table, and they stay valid because the
  // table never changes.
  static const std::vector<ControlDef> table = BuildControlTable();
  return table;
}

// Controls with no initial text get a default by kind: boxes, radios and menu items "假", combos
// "0", date boxes today's date, and edit boxes stay empty.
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
  // std::less<> lets a string_view be looked up without building a string.
  static const std::map<std::string, const ControlDef*, std::less<>> index = [] {
    std::map<std::string, const ControlDef*, std::less<>> m;
    for (const ControlDef& c : ControlTable()) m.emplace(c.name, &c);
    return m;
  }();
  auto it = index.find(name);
  // On a miss the name is tried again without a menu prefix, so a full caption still finds its
  // item.
  if (it == index.end()) it = index.find(MenuKey(name));
  return it == index.end() ? nullptr : it->second;
}

const ControlDef* PanelState::Known(std::string_view name) const {
  const ControlDef* c = Find(name);
  if (!c) unknownNameHandler.load()(name);
  return c;
}

// Example: for "&12、显示" the index stops after "12", "、" follows, and "显示" is returned; "&、x" keeps
// its text because at least one digit is required.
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
  // The lookup cannot miss: the constructor stored a value for every name in the table.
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
      // Any non-empty run of digits is accepted as an item index.
      if (value.empty() || value.find_first_not_of("0123456789") != std::string_view::npos)
        return false;
      break;
    case K::Date:
      if (!IsDateText(value)) return false;
      break;
    case K::Edit:
      break;
  }
  // The changed names are gathered and the listener is copied under the lock, then called after it
  // is released, so a listener can call Get or Set without relocking the mutex.
  std::vector<std::string> changed;
  std::function<void(const std::string&)> listener;
  {
    std::lock_guard lock(mutex_);
    // Boxes that may not be ticked together: ticking one unticks the other.
    static const std::pair<const char*, const char*> kExclusive[] = {
        {"选择框拖放_忽略目录", "选择框拖放_忽略文件"},
    };
    // Only ticking clears the partner box; unticking leaves it alone.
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
    // The names of the cleared group members are pushed before the control's own name, so the
    // listener hears of the unticked ones first.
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
    // A Set that changes nothing leaves the version as it was, so PanelCached readers keep their
    // options.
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
  // The name column is always shown, whatever the menu says.
  cols.shown[kColName] = true;
  return cols;
}

void PanelState::SetChangeListener(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace velnor
