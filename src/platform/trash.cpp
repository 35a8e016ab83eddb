/*
 * Moves a path into the desktop Trash through Qt, after converting it to its on-disk byte form.
 */
#include "platform/trash.h"

#include <QFile>
#include <QString>

#include "platform/fs.h"

namespace velnor {

bool MoveToTrash(std::string_view path, std::string* why) {
  const std::string disk = ToDiskPath(path);
  QFile file(QFile::decodeName(QByteArray(disk.data(), static_cast<qsizetype>(disk.size()))));
  if (file.moveToTrash()) return true;
  // `why` is optional, and every failure gets the same fixed text.
  if (why) *why = "无法移到回收站";
  return false;
}

}  // namespace velnor
