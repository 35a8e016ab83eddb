// The items of the four conversion combo boxes, shared by the convert tab and the tag tab's
// convert page (the engine reads both by the same indexes).
#pragma once

#include <QStringList>

namespace velnor {

enum class ConvertCombo { Digits, Letters, Chinese, Encoding };

inline QStringList ConvertItems(ConvertCombo combo) {
  switch (combo) {
    case ConvertCombo::Digits:
      return {QStringLiteral("不转换数字"), QStringLiteral("数字到常规简体模式"),
              QStringLiteral("数字到常规繁体模式"), QStringLiteral("数字到金额简体模式"),
              QStringLiteral("数字到金额繁体模式")};
    case ConvertCombo::Letters:
      return {QStringLiteral("不转换字母"), QStringLiteral("字母到大写"),
              QStringLiteral("字母到小写")};
    case ConvertCombo::Chinese:
      return {QStringLiteral("不转换繁简"), QStringLiteral("简体到繁体"),
              QStringLiteral("繁体到简体")};
    case ConvertCombo::Encoding:
      return {QStringLiteral("不转换内码"),    QStringLiteral("ANSI转UNICODE"),
              QStringLiteral("ANSI转UNICODE网络"), QStringLiteral("ANSI转UTF8"),
              QStringLiteral("ANSI转USC2"),    QStringLiteral("USC2转ANSI"),
              QStringLiteral("UNICODE转ANSI"), QStringLiteral("UNICODE网路转ANSI"),
              QStringLiteral("UNICODE转UTF8"), QStringLiteral("UTF8转ANSI"),
              QStringLiteral("UTF8转UNICODE")};
  }
  return {};
}

}  // namespace velnor
