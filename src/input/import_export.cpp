#include "input/import_export.h"

namespace velnor {

bool ImportList(Workspace&, const std::string&, std::string* why) {
  if (why) *why = "导入尚未实现";
  return false;
}

bool ExportList(Workspace&, const std::string&, std::string* why) {
  if (why) *why = "导出尚未实现";
  return false;
}

}  // namespace velnor
