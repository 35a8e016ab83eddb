#include "rules/attribute_rule.h"

#include "platform/file_text.h"

namespace velnor {

namespace {

class AttributeRule : public TabRule {
 public:
  explicit AttributeRule(int bits) : bits_(bits) {}
  RuleOutcome Apply(RowContext& row) override {
    return RuleOutcome::Handled(AttributeOperation(row, bits_));
  }

 private:
  int bits_;
};

}  // namespace

int ReadAttributeValue(const PanelState& panel) {
  int bits = 0;
  if (panel.Flag("选择框属性只读")) bits |= kAttrReadOnly;
  if (panel.Flag("选择框属性隐藏")) bits |= kAttrHidden;
  if (panel.Flag("选择框属性系统")) bits |= kAttrSystem;
  if (panel.Flag("选择框属性目录")) bits |= kAttrDirectory;
  if (panel.Flag("选择框属性存档")) bits |= kAttrArchive;
  return bits;
}

int AttributeOperation(RowContext& row, int bits) {
  if (row.mode == RunMode::Preview) {
    row.SetCell(kColAttributes, AttributeText(bits));
    return 1;
  }
  row.counters.AddProcessed();
  int old = GetAttributes(row.path);
  std::string why;
  // A change the journal could not take is not made; the run stops there.
  if (old >= 0 && !row.ws.changes.Before(change_kind::kAttributes, {row.path, std::to_string(old)}))
    return 0;
  if (old < 0 || !SetAttributes(row.path, bits, &why)) {
    if (old < 0 && why.empty()) why = "文件不存在";
    // The write bits may have changed before the file system refused the other bits: keep
    // what undo needs to put them back.
    bool changedInPart = old >= 0 && GetAttributes(row.path) != old;
    if (old >= 0) row.ws.changes.After(changedInPart);
    row.counters.AddFailure(why.empty() ? row.name : row.name + "（" + why + "）");
    return 0;
  }
  row.ws.changes.After(true);
  return 1;
}

std::unique_ptr<TabRule> MakeAttributeRule(Workspace& ws, RunMode) {
  if (!ws.panel.Flag("文件属性")) {
    ws.notices.ShowMessageBox(
        "由于您隐藏了超级列表框的文件属性列，因此不能预览文件属性的实际修改效果。要想预览到效果，"
        "可通过菜单【选择显示或隐藏列】-【文件属性】来取消文件属性列的隐藏。",
        {MessageButtons::Ok, MessageIcon::Information}, "文件属性不可视");
    return nullptr;
  }
  return std::make_unique<AttributeRule>(ReadAttributeValue(ws.panel));
}

}  // namespace velnor
