/*
 * Path checks the tag writers make before touching a file: RegularFileOf resolves a path to the
 * real regular file, and IsReadOnlyFile refuses the write when the attributes cannot be read or
 * carry the read-only bit.
 */
#include "tags/file_rewrite.h"

#include <sys/stat.h>

#include <climits>
#include <cstdlib>

#include "platform/fs.h"

namespace velnor::tags_detail {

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


}  // namespace velnor::tags_detail
