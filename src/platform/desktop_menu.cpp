#include "platform/desktop_menu.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/fs.h"
#include "platform/text.h"

namespace velnor {

namespace {

// What the file managers show; the Thunar action is found again by its id alone.
const char* const kCaption = "批量更名Velnor";
constexpr std::string_view kThunarId = "velnor-batch-rename";
constexpr std::string_view kIcon = "edit-rename";

std::string EnvFolder(const char* name, const char* underHome) {
  if (const char* v = std::getenv(name); v && *v) return FromDiskPath(v);
  return HomeFolder() + underHome;
}

// Shell single quotes: everything literal, a quote closed, escaped and reopened.
std::string ShellQuoted(std::string_view utf8) {
  std::string out = "'";
  for (char c : utf8) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string XmlEscaped(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else
      out += c;
  }
  return out;
}

void AddReason(std::string* why, std::string_view path, const std::string& reason) {
  if (!why) return;
  if (!why->empty()) *why += "\r\n";
  *why += FileNameOfPath(path) + "：" + reason;
}

bool EnsureFolderOf(std::string_view path, std::string* why) {
  std::error_code ec;
  std::filesystem::create_directories(ToDiskPath(FolderOfPath(path)), ec);
  if (ec) AddReason(why, path, ErrorText(ec.value()));
  return !ec;
}

bool WriteEntry(std::string_view path, std::string_view content, bool executable,
                std::string* why) {
  if (!EnsureFolderOf(path, why)) return false;
  std::string reason;
  if (!WriteFileReplacing(path, content, &reason)) {
    AddReason(why, path, reason);
    return false;
  }
  // KDE runs service menus from the user's folder only when they are executable; Nautilus
  // lists only executable scripts.
  struct stat st {};
  std::string disk = ToDiskPath(path);
  if (executable && (stat(disk.c_str(), &st) != 0 || chmod(disk.c_str(), st.st_mode | 0111) != 0)) {
    AddReason(why, path, ErrorText(errno));
    return false;
  }
  return true;
}

bool RemoveEntry(std::string_view path, std::string* why) {
  struct stat st {};
  if (lstat(ToDiskPath(path).c_str(), &st) != 0) return true;
  std::string reason;
  if (DeletePath(path, &reason)) return true;
  AddReason(why, path, reason);
  return false;
}

// One line of the file per line here.
// clang-format off
std::string ServiceMenu(const std::string& exec) {
  return "[Desktop Entry]\n"
         "Type=Service\n"
         "MimeType=all/all;\n"
         "Actions=velnorOpen;\n"
         "X-KDE-ServiceTypes=KonqPopupMenu/Plugin\n"
         "X-KDE-Priority=TopLevel\n"
         "\n"
         "[Desktop Action velnorOpen]\n"
         "Name=" + GbToUtf8(kCaption) + "\n"
         "Icon=" + std::string(kIcon) + "\n"
         "Exec=" + exec + " %f\n";
}

// No MimeType: the entry is offered under "Open With" without ever becoming the default
// application for folders.
std::string DesktopEntry(const std::string& exec) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" + GbToUtf8(kCaption) + "\n"
         "Icon=" + std::string(kIcon) + "\n"
         "Exec=" + exec + " %f\n"
         "Terminal=false\n"
         "Categories=Utility;\n";
}

// Nautilus passes the selected names relative to the shown folder; the program wants a full
// path, and the shown folder itself when nothing is selected.
std::string NautilusScript(const std::string& programUtf8) {
  return "#!/bin/sh\n"
         "f=$1\n"
         "case $f in\n"
         "  /*) ;;\n"
         "  '') f=$PWD ;;\n"
         "  *) f=$PWD/$f ;;\n"
         "esac\n"
         "exec " + ShellQuoted(programUtf8) + " \"$f\"\n";
}

std::string ThunarAction(const std::string& programUtf8) {
  // Thunar expands %-codes and then splits the command as a shell would.
  std::string program;
  for (char c : programUtf8) program += c == '%' ? std::string("%%") : std::string(1, c);
  return "<action>\n"
         "\t<icon>" + std::string(kIcon) + "</icon>\n"
         "\t<name>" + GbToUtf8(kCaption) + "</name>\n"
         "\t<submenu></submenu>\n"
         "\t<unique-id>" + std::string(kThunarId) + "</unique-id>\n"
         "\t<command>" + XmlEscaped(ShellQuoted(program)) + " %f</command>\n"
         "\t<description></description>\n"
         "\t<range></range>\n"
         "\t<patterns>*</patterns>\n"
         "\t<directories/>\n"
         "\t<audio-files/>\n"
         "\t<image-files/>\n"
         "\t<other-files/>\n"
         "\t<text-files/>\n"
         "\t<video-files/>\n"
         "</action>\n";
}
// clang-format on

bool OnlyBlanks(std::string_view s) {
  return s.find_first_not_of(" \t\r") == std::string_view::npos;
}

// Takes every action carrying our id out of the file's text, with the blanks and line break
// around it, leaving every other byte alone.
void DropOurThunarActions(std::string& xml) {
  const std::string mark = "<unique-id>" + std::string(kThunarId) + "</unique-id>";
  for (std::size_t at = xml.find(mark); at != std::string::npos; at = xml.find(mark)) {
    std::size_t begin = xml.rfind("<action>", at);
    std::size_t end = xml.find("</action>", at);
    if (begin == std::string::npos || end == std::string::npos) return;
    end += std::string_view("</action>").size();
    std::size_t lineStart = xml.rfind('\n', begin);
    lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
    if (OnlyBlanks(std::string_view(xml).substr(lineStart, begin - lineStart))) begin = lineStart;
    std::size_t lineEnd = xml.find('\n', end);
    if (lineEnd != std::string::npos &&
        OnlyBlanks(std::string_view(xml).substr(end, lineEnd - end)))
      end = lineEnd + 1;
    xml.erase(begin, end - begin);
  }
}

// The file with our action added before the closing tag; false when the text is not an actions
// file this code can place an action in.
bool AddThunarAction(std::string& xml, const std::string& action) {
  if (xml.find_first_not_of(" \t\r\n") == std::string::npos) {
    xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<actions>\n" + action + "</actions>\n";
    return true;
  }
  std::size_t close = xml.rfind("</actions>");
  if (close == std::string::npos) {
    std::size_t empty = xml.rfind("<actions/>");
    if (empty == std::string::npos) return false;
    xml.replace(empty, std::string_view("<actions/>").size(),
                "<actions>\n" + action + "</actions>");
    return true;
  }
  std::size_t lineStart = xml.rfind('\n', close);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  if (OnlyBlanks(std::string_view(xml).substr(lineStart, close - lineStart)))
    xml.insert(lineStart, action);
  else
    xml.insert(close, "\n" + action);
  return true;
}

// Reads the actions file; an absent file reads as empty.
bool ReadThunarActions(const std::string& path, std::string& xml, std::string* why) {
  xml.clear();
  if (!PathExists(path)) return true;
  if (ReadWholeFile(path, xml)) return true;
  AddReason(why, path, ErrorText(errno));
  return false;
}

}  // namespace

DesktopMenuPaths DesktopMenuLocations() {
  std::string data = EnvFolder("XDG_DATA_HOME", "/.local/share");
  std::string config = EnvFolder("XDG_CONFIG_HOME", "/.config");
  return {data + "/kio/servicemenus/velnor.desktop", data + "/nautilus/scripts/" + kCaption,
          config + "/Thunar/uca.xml", data + "/applications/velnor.desktop"};
}

std::string CurrentProgramPath() {
  // The AppImage's own path survives a restart; the mount it runs from does not.
  if (const char* image = std::getenv("APPIMAGE"); image && *image) return FromDiskPath(image);
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : FromDiskPath(self.string());
}

std::string DesktopExecArgument(std::string_view path) {
  // Quoting first: inside double quotes '"', '`', '$' and '\' take a backslash. Then the
  // escapes of a string value, which double every backslash again; '%' is doubled anywhere.
  std::string quoted = "\"";
  for (char c : ToDiskPath(path)) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += '"';
  std::string out;
  for (char c : quoted) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\r')
      out += "\\r";
    else if (c == '%')
      out += "%%";
    else
      out += c;
  }
  return out;
}

bool InstallDesktopMenu(std::string_view programPath, std::string* why) {
  if (why) why->clear();
  DesktopMenuPaths at = DesktopMenuLocations();
  std::string exec = DesktopExecArgument(programPath);
  std::string program = ToDiskPath(programPath);
  bool ok = WriteEntry(at.serviceMenu, ServiceMenu(exec), true, why);
  ok = WriteEntry(at.nautilusScript, NautilusScript(program), true, why) && ok;
  ok = WriteEntry(at.desktopEntry, DesktopEntry(exec), false, why) && ok;

  std::string xml;
  if (!ReadThunarActions(at.thunarActions, xml, why)) return false;
  std::string updated = xml;
  DropOurThunarActions(updated);
  if (!AddThunarAction(updated, ThunarAction(program))) {
    AddReason(why, at.thunarActions, "内容无法识别");
    return false;
  }
  if (updated != xml) ok = WriteEntry(at.thunarActions, updated, false, why) && ok;
  return ok;
}

bool RemoveDesktopMenu(std::string* why) {
  if (why) why->clear();
  DesktopMenuPaths at = DesktopMenuLocations();
  bool ok = RemoveEntry(at.serviceMenu, why);
  ok = RemoveEntry(at.nautilusScript, why) && ok;
  ok = RemoveEntry(at.desktopEntry, why) && ok;

  std::string xml;
  if (!ReadThunarActions(at.thunarActions, xml, why)) return false;
  std::string updated = xml;
  DropOurThunarActions(updated);
  if (updated != xml) ok = WriteEntry(at.thunarActions, updated, false, why) && ok;
  return ok;
}

}  // namespace velnor
