// The only place internal text (GB18030 in std::string) meets QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "platform/text.h"

namespace velnor {

inline QString ToQ(std::string_view gb) {
  std::u16string u = GbToUtf16(gb);
  // Copied as it is: QString::fromUtf16 would take a leading U+FEFF for a byte-order mark and
  // drop it from a name that starts with one.
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

inline std::string FromQ(const QString& text) {
  return Utf16ToGb(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                       static_cast<std::size_t>(text.size())));
}

// Text kept with CR LF shown as widgets show a line break.
inline QString ToQLines(std::string_view gb) {
  QString text = ToQ(gb);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

inline std::string FromQLines(const QString& text) {
  QString crlf = text;
  crlf.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return FromQ(crlf);
}

}  // namespace velnor
