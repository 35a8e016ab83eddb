/*
 * Holds the fixed placeholder names with the media names appended from MediaPlaceholders, and the
 * explanation lines for the first names. It joins both with CR LF for the edit boxes.
 * MetaVariableHint maps a list index to the label text, choosing between an explanation line, a
 * media explanation and a generated text.
 */
#include "metavars/catalogue.h"

#include "metavars/media_placeholders.h"
#include "platform/fs.h"

namespace velnor {
namespace {

std::string JoinLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) {
    // The separator goes only between lines: an empty list gives empty text and there is never a
    // trailing CR LF.
    if (!out.empty()) out += "\r\n";
    out += line;
  }
  return out;
}

}  // namespace

const std::vector<std::string>& MetaVariableList() {
  static const std::vector<std::string> names = {
      "完整路径",     "目录",         "父目录",   "父父目录", "文件名",   "主名",
      "扩展名",       "文件名摘要",   "内容摘要", "大小",     "大小(转)", "属性",
      "属性(文)",     "描述",         "字体名称", "随机数字", "随机字母", "随机数字字母",
      "随机小写字母", "随机大写字母", "随机汉字", "系统年",   "系统季",   "系统月",
      "系统周",       "系统日",       "系统时",   "系统分",   "系统秒",   "创建年",
      "创建季",       "创建月",       "创建周",   "创建日",   "创建时",   "创建分",
      "创建秒",       "创建毫秒",     "访问年",   "访问季",   "访问月",   "访问周",
      "访问日",       "访问时",       "访问分",   "访问秒",   "访问毫秒", "修改年",
      "修改季",       "修改月",       "修改周",   "修改日",   "修改时",   "修改分",
      "修改秒",       "修改毫秒",
  };
  static const std::vector<std::string> all = [] {
    std::vector<std::string> out = names;
    for (const MediaPlaceholder& p : MediaPlaceholders())
      out.emplace_back(p.token.substr(1, p.token.size() - 2));
    return out;
  }();
  return all;
}

std::string MetaVariableListText() { return JoinLines(MetaVariableList()); }

const std::vector<std::string>& MetaVariableExplanations() {
  static const std::vector<std::string> lines = {
      "返回文件的完整路径，例如：/home/user/音乐/专辑/歌曲.mp3",
      "返回文件所在的目录，例如：/home/user/音乐/专辑",
      "返回路径的上一级目录，例如：/home/user/音乐/专辑",
      "返回路径的上两级目录，例如：/home/user/音乐",
      "返回带扩展名的文件名，例如：歌曲.mp3",
      "返回不带扩展名的主名，例如：歌曲",
      "返回不带点的扩展名，例如：mp3",
      "返回文件名的 MD5 摘要（32 位大写十六进制），例如：0CC175B9C0F1B6A831C399E269772661",
      "返回文件内容的 MD5 摘要，空文件返回 0，例如：9E107D9D372BB6826BD81D3542A419D6",
      "返回文件大小的字节数，例如：1536",
      "返回带单位的文件大小，例如：1 KB",
      "返回文件属性的数值（只读1、隐藏2、系统4、目录16、存档32 相加），例如：33",
      "返回文件属性的文字，例如：只读,存档",
      "返回文件类型的描述，例如：MP3 音频",
      "返回字体文件里的字体名称，不是字体文件则为空，例如：文泉驿微米黑",
  };
  return lines;
}

std::string MetaVariableExplanationText() { return JoinLines(MetaVariableExplanations()); }

std::string MetaVariableHint(int index) {
  const auto& names = MetaVariableList();
  const auto& lines = MetaVariableExplanations();
  const auto& media = MediaPlaceholders();
  if (index < 0 || index >= static_cast<int>(names.size())) return {};
  const auto i = static_cast<std::size_t>(index);
  if (i < lines.size()) return lines[i];
  // Media names were appended after the 56 fixed names, so they fill the tail: of 73 names, first
  // is 56 and index 56 gives media[0]'s explanation. A fixed name past the explanations, such as
  // index 20, gives "返回随机汉字".
  if (const std::size_t first = names.size() - media.size(); i >= first)
    return std::string(media[i - first].explanation);
  return "返回" + names[i];
}

std::string ParentFolderOfPath(std::string_view path) {
  // Only one trailing separator is removed: "/" becomes empty and gives empty, and "/a/b//"
  // becomes "/a/b/" and gives "/a/b".
  if (!path.empty() && path.back() == kPathSeparator) path.remove_suffix(1);
  auto slash = path.find_last_of(kPathSeparator);
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash));
}

}  // namespace velnor
