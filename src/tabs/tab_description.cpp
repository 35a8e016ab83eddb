/*
 * Builds the control lists of the panel tabs: each TabControls method fills one ControlDef and
 * appends it through Add, which stamps the tab's index, so the order of calls is the order of the
 * tab's controls. Every method returns the builder, so calls chain. PreviewWhenTicked changes the
 * control added last, so it must follow the control it applies to. ConvertItems hands out the item
 * lists shared by the conversion combo boxes.
 */
#include "tabs/tab_description.h"

#include <utility>

namespace velnor {

using K = ControlKind;

TabControls& TabControls::Add(ControlDef def) {
  // Every control gets the tab's index here, so callers never set ControlDef::tab themselves.
  def.tab = tab_.index;
  tab_.controls.push_back(std::move(def));
  return *this;
}

TabControls& TabControls::Check(const std::string& name, const std::string& caption, bool ticked) {
  // A ticked box starts as "真" and an unticked one as the empty text; Radio below stores "假"
  // rather than empty for an unselected radio.
  return Add({name, K::Check, ticked ? "真" : "", {}, 0, caption, {}, {}});
}

TabControls& TabControls::Edit(const std::string& name, const std::string& initial) {
  return Add({name, K::Edit, initial, {}, 0, {}, {}, {}});
}

TabControls& TabControls::Combo(const std::string& name, std::vector<std::string> items,
                                const std::string& initial) {
  return Add({name, K::Combo, initial, {}, 0, {}, std::move(items), {}});
}

TabControls& TabControls::Date(const std::string& name) {
  return Add({name, K::Date, {}, {}, 0, {}, {}, {}});
}

TabControls& TabControls::Radio(const std::string& group, const std::string& name,
                                const std::string& caption, bool selected) {
  return Add({name, K::Radio, selected ? "真" : "假", group, 0, caption, {}, {}});
}

TabControls& TabControls::NameTargets(const std::string& verb, const std::string& extensionRadio) {
  const std::string group = verb + "目标";
  const std::string radio = "单选框" + verb;
  Radio(group, radio + "文件名", "全部文件名", true);
  Radio(group, radio + "主名", "仅主名");
  // With verb "替换" the radios are "单选框替换文件名", "单选框替换主名" and "单选框替换扩展名" in group "替换目标"; a
  // non-empty extensionRadio replaces only the third name.
  return Radio(group, extensionRadio.empty() ? radio + "扩展名" : extensionRadio, "仅扩展名");
}

TabControls& TabControls::PreviewWhenTicked(const std::string& check) {
  // Needs at least one control added before it, since it edits the vector's last element.
  tab_.controls.back().previewWhenTicked = check;
  return *this;
}

const std::vector<std::string>& ConvertItems(ConvertCombo combo) {
  static const std::vector<std::string> kDigits = {"不转换数字", "数字到常规简体模式",
                                                   "数字到常规繁体模式", "数字到金额简体模式",
                                                   "数字到金额繁体模式"};
  static const std::vector<std::string> kLetters = {"不转换字母", "字母到大写", "字母到小写"};
  static const std::vector<std::string> kChinese = {"不转换繁简", "简体到繁体", "繁体到简体"};
  static const std::vector<std::string> kEncoding = {
      "不转换内码",    "ANSI转UNICODE", "ANSI转UNICODE网络", "ANSI转UTF8",
      "ANSI转USC2",    "USC2转ANSI",    "UNICODE转ANSI",     "UNICODE网路转ANSI",
      "UNICODE转UTF8", "UTF8转ANSI",    "UTF8转UNICODE",     "修复乱码文件名"};
  static const std::vector<std::string> kGarbled = {"自动识别编码", "GB18030", "Big5",
                                                    "Shift-JIS", "EUC-KR"};
  // Encoding falls through to the encoding items returned after the switch.
  switch (combo) {
    case ConvertCombo::Digits:
      return kDigits;
    case ConvertCombo::Letters:
      return kLetters;
    case ConvertCombo::Chinese:
      return kChinese;
    case ConvertCombo::Garbled:
      return kGarbled;
    case ConvertCombo::Encoding:
      break;
  }
  return kEncoding;
}

}  // namespace velnor
