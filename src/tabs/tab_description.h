// What one tab of the control panel is, told once and without Qt: its number and captions, its
// option controls with their captions, items and first values. The options store, the command
// line's lists and the window's layouts all read it from here.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velnor {

// The tabs of the control panel, in their order on the strip.
enum PanelTab : int {
  kTabFilter = 0,
  kTabIncrement = 1,
  kTabReplace = 2,
  kTabDelete = 3,
  kTabConvert = 4,
  kTabClear = 5,
  kTabInsert = 6,
  kTabAttributes = 7,
  kTabTimes = 8,
  kTabTags = 9,
  kTabPinyin = 10,
  kTabContent = 11,
  kTabRegex = 12,
  kTabPath = 13,
  kTabAppendText = 14,
  kTabMetaVariables = 15,
};
inline constexpr int kPanelTabCount = 16;

enum class ControlKind { Check, Radio, Combo, Edit, Date, MenuCheck };

struct ControlDef {
  std::string name;
  ControlKind kind;
  std::string initial;  // empty: unticked, empty text or item 0 (date boxes: today)
  std::string group;    // radio group; radios of one group clear each other
  int tab = -1;         // the control-panel tab holding it; -1 for the main menu's items
  std::string caption;             // a box's or radio's text in the window (menu items: the name)
  std::vector<std::string> items;  // a combo box's items, in index order
  // A control whose change starts the instant preview only while this box is ticked (empty:
  // always).
  std::string previewWhenTicked;
};

struct TabDescription {
  TabDescription(int index, std::string caption, std::string button, std::string hint,
                 std::string boxName, std::string title)
      : index(index), caption(std::move(caption)), button(std::move(button)),
        hint(std::move(hint)), boxName(std::move(boxName)), title(std::move(title)) {}

  int index = 0;
  std::string caption;  // of the tab and its strip button; the tab reads "N." + caption
  std::string button;   // objectName of the strip button
  std::string hint;     // the strip button's tooltip
  std::string boxName;  // objectName of the tab's group box
  std::string title;    // the group box's caption (may be empty)
  std::vector<ControlDef> controls;  // in the order the options store lists them
  // A tab whose work cannot be previewed: what the user is told instead (empty: it previews).
  std::string noPreview;
  // Its rule is judged by its preview: a run brings the preview column into view.
  bool showsPreviewColumn = false;
};

// Adds the controls of a tab in order.
class TabControls {
 public:
  explicit TabControls(TabDescription& tab) : tab_(tab) {}

  TabControls& Check(const std::string& name, const std::string& caption, bool ticked = false);
  TabControls& Edit(const std::string& name, const std::string& initial = {});
  TabControls& Combo(const std::string& name, std::vector<std::string> items,
                     const std::string& initial = {});
  TabControls& Date(const std::string& name);
  // A radio of `group`; the group's radios clear each other.
  TabControls& Radio(const std::string& group, const std::string& name,
                     const std::string& caption, bool selected = false);
  // The three radios by which a name-editing tab chooses the part of the name it edits, whole
  // name selected: "单选框<verb>文件名", "单选框<verb>主名" and `extensionRadio` (default
  // "单选框<verb>扩展名"), in the group "<verb>目标".
  TabControls& NameTargets(const std::string& verb, const std::string& extensionRadio = {});
  // The last control added starts the instant preview only while `check` is ticked.
  TabControls& PreviewWhenTicked(const std::string& check);

 private:
  TabControls& Add(ControlDef def);
  TabDescription& tab_;
};

// The thirteen MP3 tag fields in their order (field N is "#N" in a read expression).
const std::vector<std::string>& TagFieldNames();

// The items of the four conversion combo boxes, shared by the convert tab and the tag tab's
// convert page (the rules read both by the same indexes).
enum class ConvertCombo { Digits, Letters, Chinese, Encoding, Garbled };
const std::vector<std::string>& ConvertItems(ConvertCombo combo);

}  // namespace velnor
