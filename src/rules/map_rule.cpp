#include "rules/map_rule.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "platform/fs.h"
#include "platform/legacy_text.h"
#include "platform/raw_names.h"
#include "rules/engine.h"

namespace velnor {

namespace {

constexpr std::size_t kUnmatchedShown = 5;

// Names are looked up as views into the row's path, without a copy a row.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameTable = std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>>;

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
    // The path is the file's on disk; `row.name` may be what a chain's earlier step made of it.
    const std::string_view original = std::string_view(row.path).substr(row.folder.size());
    // A name kept as bytes is named in a list by the text it is shown as.
    return take(byPath_, std::string_view(row.path)) || take(byName_, original) ||
           (HoldsRawBytes(original) && take(byName_, ShownText(original)));
  }

  const NameMap& map_;
  std::vector<char>& used_;
  NameTable byPath_, byName_;
  std::unordered_map<RowId, std::size_t> byRow_;
};

// A name-producing run of the list alone.
class MapEngine : public RuleEngine {
 public:
  explicit MapEngine(NameMapRun& map) : map_(map) {}

 protected:
  std::unique_ptr<TabRule> MakeRule(Workspace& ws, int, RunMode) override {
    if (ws.list.RowCount() == 0) return nullptr;
    // The new names show in the preview column.
    if (!ws.panel.Flag(kColumnMenuItems[0])) ws.panel.Set(kColumnMenuItems[0], "真");
    return map_.MakeRule();
  }

 private:
  NameMapRun& map_;
};

}  // namespace

NameMapRun::NameMapRun(NameMap map) : map_(std::move(map)), used_(map_.lines.size(), 0) {}

std::unique_ptr<TabRule> NameMapRun::MakeRule() {
  std::fill(used_.begin(), used_.end(), 0);
  made_ = true;
  return std::make_unique<MapRule>(map_, used_);
}

void NameMapRun::TellUnmatched(Notices& notices) const {
  if (!made_) return;  // the run was refused before its rows
  std::size_t count = 0;
  std::string shown;
  for (std::size_t i = 0; i < used_.size(); ++i) {
    if (used_[i]) continue;
    if (++count <= kUnmatchedShown) {
      const NameMapLine& l = map_.lines[i];
      shown += "\r\n第 " + std::to_string(l.line) + " 行：" + (l.old.empty() ? l.name : l.old);
    }
  }
  if (count == 0) return;
  notices.ShowTipsPopup("对照表",
                        "对照表中有 " + std::to_string(count) + " 行没有对应的文件" +
                            (count > kUnmatchedShown
                                 ? "，前 " + std::to_string(kUnmatchedShown) + " 行是："
                                 : "：") +
                            shown,
                        "", nullptr);
}

bool RunNameMap(Workspace& ws, RunMode mode, const std::string& path, std::string* why) {
  NameMap map;
  if (!ReadNameMap(path, map, why)) return false;
  NameMapRun list(std::move(map));
  MapEngine engine(list);
  // A name-producing run: its names show and are checked as the replace tab's are.
  RenameRun(ws, engine, mode, kTabReplace, "对照表");
  list.TellUnmatched(ws.notices);
  return true;
}

}  // namespace velnor
