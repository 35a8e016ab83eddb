// The only place internal text (GB18030 in std::string) meets QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "platform/legacy_text.h"
#include "platform/raw_names.h"
#include "platform/text.h"

namespace velnor {

// A byte kept from a name not in UTF-8 (raw_names.h) crosses as a lone surrogate both ways, so
// a path taken from a widget is the path given to it. Text to be read uses ToShownQ.
inline QString ToQ(std::string_view gb) {
  std::u16string u = HoldsRawBytes(gb) ? KeptToUtf16(gb) : GbToUtf16(gb);
  // Copied as it is: QString::fromUtf16 would take a leading U+FEFF for a byte-order mark and
  // drop it from a name that starts with one.
  return QString(reinterpret_cast<const QChar*>(u.data()), static_cast<qsizetype>(u.size()));
}

inline std::string FromQ(const QString& text) {
  const std::u16string_view u(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<std::size_t>(text.size()));
  return HoldsKeptUnits(u) ? KeptFromUtf16(u) : Utf16ToGb(u);
}


// Text for reading: the names not in UTF-8 in it shown by their likeliest encoding.
inline QString ToShownQ(std::string_view gb) {
  return HoldsRawBytes(gb) ? ToQ(ShownText(gb)) : ToQ(gb);
}

// The same for a widget's text that may hold kept bytes (a path the tree keeps).
inline QString ShownQ(const QString& text) {
  const std::u16string_view u(reinterpret_cast<const char16_t*>(text.utf16()),
                              static_cast<std::size_t>(text.size()));
  return HoldsKeptUnits(u) ? ToShownQ(KeptFromUtf16(u)) : text;
}

// Text kept with CR LF shown as widgets show a line break (messages: the names in them shown).
inline QString ToQLines(std::string_view gb) {
  QString text = ToShownQ(gb);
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
