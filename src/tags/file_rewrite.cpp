#include "tags/file_rewrite.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <climits>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/fs.h"

namespace velnor::tags_detail {

namespace {

// The user.* extended attributes of a file (the stored DOS attribute bits live there).
std::vector<std::pair<std::string, std::string>> ReadUserAttributes(const std::string& disk) {
  std::vector<std::pair<std::string, std::string>> out;
  ssize_t len = ::listxattr(disk.c_str(), nullptr, 0);
  if (len <= 0) return out;
  std::string names(static_cast<std::size_t>(len), '\0');
  len = ::listxattr(disk.c_str(), names.data(), names.size());
  if (len <= 0) return out;
  names.resize(static_cast<std::size_t>(len));
  for (std::size_t pos = 0; pos < names.size();) {
    std::string name = names.c_str() + pos;
    pos += name.size() + 1;
    if (name.rfind("user.", 0) != 0) continue;
    ssize_t vlen = ::getxattr(disk.c_str(), name.c_str(), nullptr, 0);
    if (vlen < 0) continue;
    std::string value(static_cast<std::size_t>(vlen), '\0');
    vlen = ::getxattr(disk.c_str(), name.c_str(), value.data(), value.size());
    if (vlen < 0) continue;
    value.resize(static_cast<std::size_t>(vlen));
    out.emplace_back(std::move(name), std::move(value));
  }
  return out;
}

}  // namespace

std::string RegularFileOf(std::string_view path) {
  std::string disk = ToDiskPath(path);
  char resolved[PATH_MAX];
  if (!::realpath(disk.c_str(), resolved)) return {};
  struct stat st {};
  if (::stat(resolved, &st) != 0 || !S_ISREG(st.st_mode)) return {};
  return FromDiskPath(resolved);
}

bool IsReadOnlyFile(std::string_view path) {
  int bits = GetAttributes(path);
  return bits < 0 || (bits & kAttrReadOnly) != 0;
}

bool ReplaceFileContent(const std::string& file, std::string_view data, std::string* why) {
  std::string disk = ToDiskPath(file);
  auto attributes = ReadUserAttributes(disk);
  if (!WriteFileReplacing(file, data, why)) return false;
  for (const auto& [name, value] : attributes)
    ::setxattr(disk.c_str(), name.c_str(), value.data(), value.size(), 0);
  return true;
}

}  // namespace velnor::tags_detail
