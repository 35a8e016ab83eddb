/*
 * Computes MD5 digests of byte strings and of regular files as upper-case hexadecimal text, with
 * "0" standing for empty input and for any file that is empty, not regular, or fails to open or
 * read.
 */
#include "platform/digest.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>

#include "platform/fs.h"

namespace velnor {
namespace {

std::string HexUpper(const QByteArray& digest) { return digest.toHex().toUpper().toStdString(); }

}  // namespace

std::string Md5Text(std::string_view bytes) {
  if (bytes.empty()) return "0";
  return HexUpper(QCryptographicHash::hash(
      QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), QCryptographicHash::Md5));
}

std::string Md5OfFile(std::string_view path) {
  // Only regular files are read: opening a pipe or a device could wait forever or never end.
  if (path.empty() || !IsRegularFile(path)) return "0";
  std::string disk = ToDiskPath(path);
  QFile file(QString::fromStdString(disk));
  if (!file.open(QIODevice::ReadOnly)) return "0";
  QCryptographicHash hash(QCryptographicHash::Md5);
  char buf[1 << 16];
  qint64 total = 0;
  for (;;) {
    qint64 n = file.read(buf, sizeof buf);
    // A read error midway returns "0" rather than a digest of the part already read.
    if (n < 0) return "0";
    if (n == 0) break;
    hash.addData(QByteArrayView(buf, n));
    total += n;
  }
  return total == 0 ? "0" : HexUpper(hash.result());
}

}  // namespace velnor
