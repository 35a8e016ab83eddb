#include "rules/map_rule.h"

#include <unordered_map>

#include "platform/fs.h"
#include "rules/engine.h"

namespace velnor {

namespace {

constexpr std::size_t kUnmatchedShown = 5;

class MapRule : public TabRule {
 public:
  MapRule(const NameMap& map, std::vector<char>& used) : map_(map), used_(used) {
    for (std::size_t i = 0; i < map.lines.size(); ++i) {
      const std::string& old = map.lines[i].old;
      (IsAbsolutePath(old) ? byPath_ : byName_).emplace(old, i);
    }
  }

  void BeginRows(const Workspace& ws, const std::vector<RowId>& rows, RunMode mode) override {
    TabRule::BeginRows(ws, rows, mode);
    // A plain list gives its names to the ticked rows in the order the list shows them.
    if (map_.plain)
      for (std::size_t i = 0; i < rows.size() && i < map_.lines.size(); ++i) byRow_[rows[i]] = i;
  }

  RuleOutcome Apply(RowContext& row) override {
    std::size_t line;
    if (!Find(row, line)) return RuleOutcome::NewName(row.name);
    used_[line] = 1;
    return RuleOutcome::NewName(map_.lines[line].name);
  }

 private:
  bool Find(const RowContext& row, std::size_t& line) const {
    auto take = [&line](const auto& table, const auto& key) {
      auto it = table.find(key);
      if (it == table.end()) return false;
      line = it->second;
      return true;
    };
    if (map_.plain) return take(byRow_, row.id);
    return take(byPath_, row.path) || take(byName_, row.name);
  }

  const NameMap& map_;
  std::vector<char>& used_;
  std::unordered_map<std::string, std::size_t> byPath_, byName_;
  std::unordered_map<RowId, std::size_t> byRow_;
};

class MapEngine : public RuleEngine {
 public:
  explicit MapEngine(NameMap map) : map_(std::move(map)), used_(map_.lines.size(), 0) {}
  std::string UnmatchedText() const {
    if (!made_) return {};  // the run was refused before its rows
    std::size_t count = 0;
    std::string shown;
    for (std::size_t i = 0; i < used_.size(); ++i) {
      if (used_[i]) continue;
      if (++count <= kUnmatchedShown) {
        const NameMapLine& l = map_.lines[i];
        shown += "\r\n第 " + std::to_string(l.line) + " 行：" + (l.old.empty() ? l.name : l.old);
      }
    }
    if (count == 0) return {};
    return "对照表中有 " + std::to_string(count) + " 行没有对应的文件" +
           (count > kUnmatchedShown ? "，前 " + std::to_string(kUnmatchedShown) + " 行是：" : "：") +
           shown;
  }

 protected:
  std::unique_ptr<TabRule> MakeRule(Workspace& ws, int, RunMode) override {
    if (ws.list.RowCount() == 0) return nullptr;
    // The new names show in the preview column.
    if (!ws.panel.Flag(kColumnMenuItems[0])) ws.panel.Set(kColumnMenuItems[0], "真");
    std::fill(used_.begin(), used_.end(), 0);
    made_ = true;
    return std::make_unique<MapRule>(map_, used_);
  }

 private:
  NameMap map_;
  std::vector<char> used_;
  bool made_ = false;
};

}  // namespace

bool RunNameMap(Workspace& ws, RunMode mode, const std::string& path, std::string* why) {
  NameMap map;
  if (!ReadNameMap(path, map, why)) return false;
  MapEngine engine(std::move(map));
  // A name-producing run: its names show and are checked as the replace tab's are.
  RenameRun(ws, engine, mode, kTabReplace, "对照表");
  if (std::string unmatched = engine.UnmatchedText(); !unmatched.empty())
    ws.notices.ShowTipsPopup("对照表", unmatched, "", nullptr);
  return true;
}

}  // namespace velnor
