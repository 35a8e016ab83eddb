#include "rules/tag_rule.h"

#include "metavars/meta_variables.h"
#include "platform/fs.h"
#include "platform/text.h"
#include "rules/engine.h"
#include "rules/tag_journal.h"
#include "tags/id3v1.h"
#include "tags/id3v2.h"
#include "tags/id3_read.h"

namespace velnor {

namespace {

// The seven fields both versions hold: ID3v2 field number and ID3v1 index.
struct SharedField {
  int v2;
  int v1;
};
constexpr SharedField kShared[] = {{1, 1}, {2, 2}, {5, 3}, {6, 4}, {7, 5}, {9, 7}, {10, 8}};

std::string& V1(Id3v1Tag& t, int index) { return t.field[static_cast<std::size_t>(index)]; }
std::string& V2(Id3v2Tag& t, int index) { return t.field[static_cast<std::size_t>(index)]; }

void FillEmptyV1(Id3v1Tag& v1, Id3v2Tag& v2) {
  for (const SharedField& s : kShared)
    if (V1(v1, s.v1).empty()) V1(v1, s.v1) = V2(v2, s.v2);
}
void FillEmptyV2(Id3v2Tag& v2, Id3v1Tag& v1) {
  for (const SharedField& s : kShared)
    if (V2(v2, s.v2).empty()) V2(v2, s.v2) = V1(v1, s.v1);
}

// Field N of the read token at expression[i] ("#1" to "#9", "#00" to "#03"), with its length;
// 0 when no token starts there. No token is the beginning of another.
int TokenAt(std::string_view expression, std::size_t i, std::size_t& length) {
  auto digit = [&](std::size_t k) {
    return i + k < expression.size() ? expression[i + k] : '\0';
  };
  if (expression[i] != '#') return 0;
  if (digit(1) == '0' && digit(2) >= '0' && digit(2) <= '3') {
    length = 3;
    return 10 + (digit(2) - '0');
  }
  if (digit(1) >= '1' && digit(1) <= '9') {
    length = 2;
    return digit(1) - '0';
  }
  return 0;
}

// The expression with its tokens filled in one pass, so a value holding a token ("#5" of
// "Symphony #5") is never filled in again. Tokens of fields the version lacks stay as typed.
std::string BuildName(std::string_view expression, bool useId3v1, Id3v1Tag& v1, Id3v2Tag& v2) {
  std::string name;
  name.reserve(expression.size() + 64);
  for (std::size_t i = 0; i < expression.size();) {
    std::size_t length = 0;
    int field = TokenAt(expression, i, length);
    int v1Index = useId3v1 ? Id3v1IndexOfField(field) : 0;
    if (field && (!useId3v1 || v1Index)) {
      name += NameComponentOf(useId3v1 ? V1(v1, v1Index) : V2(v2, field));
      i += length;
    } else {
      // Whole characters, so a "#" is never taken from inside a multi-byte one.
      std::size_t len = CharLengthAt(expression, i);
      name.append(expression, i, len);
      i += len;
    }
  }
  if (!name.empty()) name += ".mp3";
  return name;
}

class TagRule : public TabRule {
 public:
  TagRule(std::vector<TagWritePair> pairs, ConvertOptions convert, int copyKind)
      : pairs_(std::move(pairs)), convert_(std::move(convert)), copyKind_(copyKind) {}

  void BeginRows(const Workspace& ws, const std::vector<RowId>& rows, RunMode mode) override {
    TabRule::BeginRows(ws, rows, mode);
    // A change is made to the file as it is now: only what changes no file is read ahead.
    if (rows.size() < kReadAheadFrom ||
        (mode != RunMode::Preview && ReadTagOperation(ws.panel) != kTagRead))
      return;
    ahead_ = std::make_unique<RowReadAhead<TagsRead>>(
        ws.list, rows, [](const std::string& folder, const std::string& name, FolderHandles& f) {
          // Only what the rule reads: other files cost nothing here either.
          if (AsciiLower(ExtensionOfPath(name)) != "mp3") return TagsRead{};
          return ReadTagsOf(folder + name, &f);
        });
  }

  RuleOutcome Apply(RowContext& row) override {
    if (AsciiLower(ExtensionOfPath(row.name)) != "mp3") return RuleOutcome::NewName({});
    const Live& live = live_.Get(row.Panel(), &ReadLive);
    const int operation = live.operation;
    const bool useId3v1 = live.useId3v1;
    // The panel may have turned a run that reads into one that writes meanwhile.
    const bool readAhead = ahead_ && (row.mode == RunMode::Preview || operation == kTagRead);
    TagRuleResult r =
        ApplyTagRule(readAhead ? ahead_->Take(row.id, row.folder, row.DiskName(), folders_)
                               : ReadTagsOf(row.path, &folders_),
                     operation, useId3v1, pairs_, live.expression, live.swapVersions, convert_,
                     copyKind_);
    if (live.expand) {
      if (operation == kTagRead) ExpandTagFields(0, r, row.path);
      if (operation == kTagWrite) ExpandWrittenFields(useId3v1, r, row.path);
    }

    if (operation == kTagRead)
      return r.unreadable ? UnreadableFileOutcome(row) : RuleOutcome::NewName(r.name);
    if (row.mode == RunMode::Preview) {
      if (operation == kTagCopy)
        return RuleOutcome::NewName("ＩＤ３Ｖ１" + TagSummaryText(&r.id3v1, nullptr, ",") +
                                    "   ＩＤ３Ｖ２：" + TagSummaryText(nullptr, &r.id3v2, ","));
      return RuleOutcome::NewName(useId3v1 ? TagSummaryText(&r.id3v1, nullptr, ",")
                                           : TagSummaryText(nullptr, &r.id3v2, ","));
    }
    return RuleOutcome::Handled(Write(row, operation, useId3v1, r));
  }

 private:
  // The options read for every row, as of the panel's version: read again after a change.
  struct Live {
    int operation = 0;
    bool useId3v1 = false, swapVersions = false, expand = false;
    std::string expression;
  };
  static Live ReadLive(const PanelState& panel) {
    Live l;
    l.operation = ReadTagOperation(panel);
    l.useId3v1 = ReadTagUsesId3v1(panel);
    l.expression = panel.Get("编辑框标签读出表达式");
    l.swapVersions = panel.Flag("选择框交换标签版本");
    l.expand = panel.Flag("选择框启用元变量");
    return l;
  }

  // Placeholders are filled in the texts the run writes only: a field it leaves alone keeps
  // the text (and the frame) the file holds, even one that looks like a placeholder.
  void ExpandWrittenFields(bool useId3v1, TagRuleResult& r, std::string_view path) const {
    for (const TagWritePair& p : pairs_) {
      if (!TagFieldEnabled(p.field, useId3v1)) continue;
      std::string& text =
          useId3v1 ? V1(r.id3v1, Id3v1IndexOfField(p.field)) : V2(r.id3v2, p.field);
      text = ExpandMetaVariables(text, path);
    }
  }

  int Write(RowContext& row, int operation, bool useId3v1, const TagRuleResult& r) {
    row.counters.AddProcessed();
    RowId id = row.id;
    bool ok = false;
    if (!r.found) {
      ok = false;
    } else if (operation != kTagCopy) {
      ChangeJournal& journal = row.ws.changes;
      if (useId3v1 ? JournalId3v1Write(journal, row.path) : JournalId3v2Write(journal, row.path)) {
        ok = useId3v1 ? WriteId3v1(row.path, r.id3v1) : WriteId3v2(row.path, r.id3v2);
        journal.After(ok);
      }
    } else {
      ChangeJournal& journal = row.ws.changes;
      Id3v1Block before = CaptureId3v1Block(row.path);
      bool v1 = JournalId3v1Write(journal, row.path) && WriteId3v1(row.path, r.id3v1);
      journal.After(v1);
      if (v1) {
        ok = JournalId3v2Write(journal, row.path) && WriteId3v2(row.path, r.id3v2);
        journal.After(ok);
        // A failed row leaves its file as it was: the ID3v1 half is taken back.
        if (!ok) RestoreId3v1Block(row.path, before);
      }
    }
    if (!ok) row.counters.AddFailure(row.name);
    // A rewritten tag puts a new file in the old one's place: the row stands for that one now.
    if (ok) row.ws.list.SetIdentityOfRow(id, IdentityOf(row.path));
    return ok ? 1 : 0;
  }

  std::vector<TagWritePair> pairs_;
  ConvertOptions convert_;
  int copyKind_;
  // The rule moves no folder, so its reads may go through folders kept open for the run.
  FolderHandles folders_;
  std::unique_ptr<RowReadAhead<TagsRead>> ahead_;
  PanelCached<Live> live_;
};

}  // namespace

int Id3v1IndexOfField(int field) {
  for (const SharedField& s : kShared)
    if (s.v2 == field) return s.v1;
  return 0;
}

bool TagFieldEnabled(int field, bool useId3v1) {
  return field >= 1 && field <= 13 && (!useId3v1 || Id3v1IndexOfField(field) != 0);
}

TagsRead ReadTagsOf(std::string_view path, FolderHandles* folders) {
  TagsRead t;
  t.found = folders ? ReadId3Tags(*folders, path, t.id3v1, t.id3v2)
                    : ReadId3Tags(path, t.id3v1, t.id3v2);
  return t;
}

TagRuleResult ApplyTagRule(TagsRead read, int operation, bool useId3v1,
                           const std::vector<TagWritePair>& writePairs, std::string_view expression,
                           bool interchange, const ConvertOptions& convertOptions, int copyKind) {
  TagRuleResult r;
  const Id3TagsFound found = read.found;
  r.id3v1 = std::move(read.id3v1);
  r.id3v2 = std::move(read.id3v2);
  const bool hasV1 = found.v1, hasV2 = found.v2;
  if (!hasV1 && !hasV2) {
    TagRuleResult none;
    none.unreadable = found.unreadable;
    return none;
  }
  r.found = true;
  Id3v1Tag& v1 = r.id3v1;
  Id3v2Tag& v2 = r.id3v2;

  switch (operation) {
    case kTagRead:
      if (interchange) {
        if (useId3v1)
          FillEmptyV1(v1, v2);
        else
          FillEmptyV2(v2, v1);
      }
      r.name = BuildName(expression, useId3v1, v1, v2);
      break;
    case kTagWrite:
      for (const TagWritePair& p : writePairs) {
        if (p.field < 1 || p.field > 13) continue;
        if (!useId3v1)
          V2(v2, p.field) = p.text;
        else if (int index = Id3v1IndexOfField(p.field))
          V1(v1, index) = p.text;
      }
      break;
    case kTagConvert: {
      auto convert = [&](std::string& text) {
        if (!text.empty()) text = ConvertText(text, convertOptions);
      };
      if (useId3v1) {
        // Track and genre (7, 8) are stored as numbers: a converted number text ("三",
        // "&#51;") would be written as track 0 and no genre, so they keep their value.
        for (int i : {1, 2, 3, 4, 5}) convert(V1(v1, i));
      } else {
        for (int i = 1; i <= 13; ++i)
          if (i != 8) convert(V2(v2, i));  // lyrics stay as they are
      }
      break;
    }
    case kTagCopy: {
      Id3v1Tag oldV1 = v1;
      Id3v2Tag oldV2 = v2;
      for (const SharedField& s : kShared) {
        switch (copyKind) {
          case kTagCopy1To2:
            V2(v2, s.v2) = V1(oldV1, s.v1);
            break;
          case kTagCopy2To1:
            V1(v1, s.v1) = V2(oldV2, s.v2);
            break;
          case kTagSwap:
            V2(v2, s.v2) = V1(oldV1, s.v1);
            V1(v1, s.v1) = V2(oldV2, s.v2);
            break;
          default:
            break;
        }
      }
      if (copyKind != kTagCopy1To2 && copyKind != kTagCopy2To1 && copyKind != kTagSwap) {
        FillEmptyV1(v1, v2);
        FillEmptyV2(v2, v1);
      }
      break;
    }
    default:
      break;
  }
  return r;
}

void ExpandTagFields(int mode, TagRuleResult& result, std::string_view fullPath) {
  if (mode == 0) {
    if (!result.name.empty()) result.name = ExpandMetaVariables(result.name, fullPath);
  } else if (mode == 1) {
    for (int i : {1, 2, 3, 4, 5, 7, 8})
      V1(result.id3v1, i) = ExpandMetaVariables(V1(result.id3v1, i), fullPath);
  } else if (mode == 2) {
    for (int i = 1; i <= 13; ++i)
      V2(result.id3v2, i) = ExpandMetaVariables(V2(result.id3v2, i), fullPath);
  }
}

std::string TagSummaryText(const Id3v1Tag* id3v1, const Id3v2Tag* id3v2, std::string_view separator,
                           std::string* lyrics) {
  std::string text;
  auto piece = [&](const char* label, const std::string& value) {
    if (value.empty()) return;
    if (!text.empty()) text += separator;
    text += label;
    text += value;
  };
  if (id3v2) {
    Id3v2Tag v2 = *id3v2;
    if (id3v1) {
      Id3v1Tag v1 = *id3v1;
      FillEmptyV2(v2, v1);
      if (lyrics) *lyrics = v2.field[8];
    }
    static const char* const kLabels[14] = {
        nullptr, "歌曲:", "歌手:", "原创:", "作曲:", "专辑:", "年代:",
        "注释:", nullptr, "音轨:", "流派:", "网址:", "版权:", "编码:"};
    for (int i = 1; i <= 13; ++i)
      if (kLabels[i]) piece(kLabels[i], v2.field[static_cast<std::size_t>(i)]);
  } else if (id3v1) {
    static const char* const kLabels[9] = {
        nullptr, "歌曲:", "歌手:", "专辑:", "年代:", "注释:", nullptr, "音轨:", "流派:"};
    for (int i = 1; i <= 8; ++i)
      if (kLabels[i]) piece(kLabels[i], id3v1->field[static_cast<std::size_t>(i)]);
  }
  return text;
}

int ReadTagOperation(const PanelState& panel) {
  if (panel.Flag("单选框标签读出")) return kTagRead;
  if (panel.Flag("单选框标签写入")) return kTagWrite;
  if (panel.Flag("单选框标签转换")) return kTagConvert;
  return kTagCopy;
}

bool ReadTagUsesId3v1(const PanelState& panel) { return panel.Flag("单选框版本1"); }

int ReadTagCopyKind(const PanelState& panel) {
  if (panel.Flag("单选框版本1到版本2")) return kTagCopy1To2;
  if (panel.Flag("单选框版本2到版本1")) return kTagCopy2To1;
  if (panel.Flag("单选框交换标签")) return kTagSwap;
  return kTagComplement;
}

std::vector<TagWritePair> ReadTagWritePairs(const PanelState& panel) {
  std::vector<TagWritePair> pairs;
  bool useId3v1 = ReadTagUsesId3v1(panel);
  for (int n = 1; n <= 13; ++n) {
    // A box the chosen version disables is not written even when ticked.
    if (!TagFieldEnabled(n, useId3v1) || !panel.Flag("选择框标签" + std::to_string(n))) continue;
    pairs.push_back({n, panel.Get("编辑框标签" + std::to_string(n))});
  }
  return pairs;
}

ConvertOptions ReadTagConvertOptions(const PanelState& panel) {
  ConvertOptions o;
  o.digitMode = static_cast<int>(panel.Number("组合框数字到汉字1"));
  o.letterCaseMode = static_cast<int>(panel.Number("组合框字母大小写1"));
  o.chineseMode = static_cast<int>(panel.Number("组合框汉字大小写1"));
  o.codeMode = static_cast<int>(panel.Number("组合框内码转换1"));
  o.head = panel.Get("编辑框头连接符1");
  o.tail = panel.Get("编辑框尾连接符1");
  return o;
}

void ShowTagInterchangeTip(Notices& notices) {
  notices.TrayBalloon(
      "Velnor小贴士",
      "当ID3v1中不存在某标签信息时读取ID3v2的对应标签信息代替,反过来也一样。\r\n\r\n"
      "如：假若选择的是ID3v1模式，当ID3v1里的【歌曲名】标签信息不存在时，就用ID3v2里的"
      "【歌曲名】标签信息来代替。",
      BalloonIcon::Information);
}

void ShowTagWriteHelp(Notices& notices) {
  notices.TrayBalloon("标签写入",
                      "修改某项标签信息，请勾选该标签，并于右边编辑框中填入新标签信息（若清除该标签"
                      "信息请输入空文本）。\r\n\r\n保留某项标签信息原值，请去除对该标签的勾选。",
                      BalloonIcon::Information);
}

std::unique_ptr<TabRule> MakeTagRule(Workspace& ws, RunMode) {
  return std::make_unique<TagRule>(ReadTagWritePairs(ws.panel), ReadTagConvertOptions(ws.panel),
                                   ReadTagCopyKind(ws.panel));
}

}  // namespace velnor
