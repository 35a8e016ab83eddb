#include "rules/append_text_rule.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "rules/file_name.h"

namespace velnor {

namespace {

class AppendTextRule : public TabRule {
 public:
  RuleOutcome Apply(RowContext& row) override {
    return RuleOutcome::Handled(AppendTextOperation(row));
  }
};

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Bytes taken by the first n UTF-8 characters of `text`.
std::size_t Utf8PrefixBytes(std::string_view text, std::int64_t n) {
  std::size_t pos = 0;
  for (std::int64_t i = 0; i < n && pos < text.size(); ++i) {
    auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t len = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    pos = std::min(text.size(), pos + len);
  }
  return pos;
}

// Offset of the insertion point inside `body`.
std::size_t InsertionOffset(std::string_view body, bool utf8, int mode, std::int64_t n) {
  std::size_t length = body.size();
  switch (mode) {
    case kAppendHead:
      return 0;
    case kAppendLineStart:
    case kAppendLineEnd: {
      std::vector<std::size_t> starts{0};
      for (std::size_t i = 0; i < length; ++i)
        if (body[i] == '\n') starts.push_back(i + 1);
      std::int64_t lines = static_cast<std::int64_t>(starts.size());
      std::int64_t line = std::clamp<std::int64_t>(n, 1, lines);
      if (mode == kAppendLineStart) return starts[line - 1];
      if (line == lines) return length;
      std::size_t end = starts[line] - 1;  // the LF
      if (end > starts[line - 1] && body[end - 1] == '\r') --end;
      return end;
    }
    case kAppendByteOffset:
      return static_cast<std::size_t>(std::clamp<std::int64_t>(n, 0, std::int64_t(length)));
    case kAppendCharOffset:
      if (n <= 0) return 0;
      return utf8 ? Utf8PrefixBytes(body, n) : LeftChars(body, n).size();
    default:  // tail
      return length;
  }
}

}  // namespace

std::string AppendItemPrompt(int item, const std::string& bytesAndCharsText) {
  if (item == kAppendLineStart || item == kAppendLineEnd) return "请输入行号：";
  return bytesAndCharsText + "\r\n\r\n请输入" + (item == kAppendByteOffset ? "字节" : "字符") +
         "位置：";
}

std::string AppendItemValueControl(int item) {
  return "组合框文本追加位置_项值" + std::to_string(item);
}

bool IsListedTextType(std::string_view extension, std::string_view typeList) {
  return !extension.empty() && FindText(typeList, extension, 0, false) != kNotFound;
}

AppendInsertion PlanAppendInsertion(const std::string& content, const std::string& text, int mode,
                                    std::int64_t n) {
  bool bom = content.starts_with(kUtf8Bom);
  bool utf8 = bom || IsValidUtf8(content);
  // Positions count from after a byte-order mark, which must stay in front.
  std::size_t base = bom ? kUtf8Bom.size() : 0;
  std::string_view body = std::string_view(content).substr(base);
  return {base + InsertionOffset(body, utf8, mode, n), utf8 ? GbToUtf8(text) : text};
}

namespace {

std::string WithInsertion(const std::string& content, const AppendInsertion& insertion) {
  std::string out = content.substr(0, insertion.at);
  out += insertion.bytes;
  out.append(content, insertion.at);
  return out;
}

}  // namespace

std::string InsertAppendText(const std::string& content, const std::string& text, int mode,
                             std::int64_t n) {
  return WithInsertion(content, PlanAppendInsertion(content, text, mode, n));
}

int AppendTextOperation(RowContext& row) {
  Workspace& ws = row.ws;
  std::string types =
      ReadIniValue(SettingsFilePath(ws.configFolder), "追加文本", "文本类型", "txt");
  if (!IsListedTextType(SplitFileName(row.name).extension, types)) {
    row.SetCell(kColPreview, "非文本文件，不能追加");
    return 1;
  }
  row.counters.AddProcessed();
  auto fail = [&](const std::string& why) {
    row.counters.AddFailure(why.empty() ? row.name : row.name + "（" + why + "）");
    return 1;
  };
  PathInfo info = ExaminePath(row.path);
  if (!info.exists) return fail("文件不存在");
  if (info.isDirectory) return fail("这是一个目录");
  // A link's content is its target's: write there, and keep the link a link.
  std::string path = row.path;
  if (info.isLink) {
    std::error_code ec;
    auto real = std::filesystem::canonical(ToDiskPath(row.path), ec);
    if (ec) return fail("链接的目标不存在");
    path = FromDiskPath(real.string());
  }
  // Only a regular file has a text: a named pipe or a device would hang the read, and the
  // rewrite would put a regular file in its place.
  if (!IsRegularFile(path)) return fail("不是普通文件");
  // Writing goes through a new file renamed over the old one, which a read-only mark would not
  // stop: the mark is honoured here.
  int bits = GetAttributes(path);
  if (bits >= 0 && (bits & kAttrReadOnly)) return fail("只读文件");
  std::string why;
  std::string content;
  ChangeJournal& journal = ws.changes;
  if (ws.panel.Flag("选择框清空内容")) {
    // Undo needs the whole old text; a clear that could not keep it is not made.
    if (journal.enabled()) {
      if (!ReadWholeFile(path, content)) return fail("无法读取");
      std::string kept = journal.Keep(content);
      if (kept.empty()) return fail("无法保存撤销信息");
      if (!journal.Before(change_kind::kClear, {path, kept})) return 0;
    }
    bool ok = WriteFileReplacing(path, "", &why);
    journal.After(ok);
    if (ok) ws.list.SetIdentityOfRow(row.id, IdentityOf(row.path));
    return ok ? 1 : fail(why);
  }
  if (!ReadWholeFile(path, content)) return fail("无法读取");
  int mode = static_cast<int>(ws.panel.Number("组合框文本追加位置"));
  std::int64_t n = mode >= kAppendLineStart && mode <= kAppendCharOffset
                       ? ws.panel.Number(AppendItemValueControl(mode))
                       : 0;
  AppendInsertion insertion = PlanAppendInsertion(content, ws.panel.Get("编辑框追加的文本"), mode, n);
  std::string updated = WithInsertion(content, insertion);
  if (!journal.Before(change_kind::kInsert, {path, std::to_string(insertion.at),
                                             HexOf(insertion.bytes), std::to_string(updated.size())}))
    return 0;
  // The new file keeps the stored attribute marks (hidden, system, archive) of the old one.
  bool ok = WriteFileReplacing(path, updated, &why);
  journal.After(ok);
  if (!ok) return fail(why);
  // The rewrite put a new file in the old one's place: the row stands for that one now.
  ws.list.SetIdentityOfRow(row.id, IdentityOf(row.path));
  row.SetCell(kColPreview, "追加完毕");
  return 1;
}

std::unique_ptr<TabRule> MakeAppendTextRule(Workspace&, RunMode) {
  return std::make_unique<AppendTextRule>();
}

}  // namespace velnor
