/*
 * Builds a Qt style sheet for the menu bar and its menus from one of six fixed colour schemes, and
 * applies it. MenuStyleSheet maps the style number to a scheme and fills that scheme's colours
 * into one sheet template. ApplyMenuStyle sets that same sheet on the bar and on each QMenu found
 * under it when called.
 */
#include "shell/menu_styles.h"

#include <QMenu>
#include <QMenuBar>

namespace velnor {
namespace {

// One colour scheme, each field a colour string put into the sheet; the paired fields are the top
// and bottom stops of a vertical gradient, and a field may fill more than one rule.
struct Scheme {
  const char* bar;          // menu bar background, top to bottom
  const char* barEnd;
  const char* barText;
  const char* menu;         // menu background
  const char* text;
  const char* border;
  const char* selected;     // highlighted item, top to bottom
  const char* selectedEnd;
  const char* selectedText;
  const char* separator;
  const char* disabled;
  const char* mark;         // check and radio marks
};

// 蓝色海洋, 灰色水泥, 雅绿树林, 粉红女孩, 青春四射, 古朴纯然.
const Scheme kSchemes[6] = {
    {"#eaf3fd", "#c9def7", "#12335c", "#f5f9ff", "#12335c", "#7ea6d8",
     "#5b9be0", "#2f74c8", "#ffffff", "#b8cfec", "#9aa9bd", "#1d5fb0"},
    {"#f2f2f0", "#d9d9d6", "#2b2b2b", "#f7f7f5", "#2b2b2b", "#9d9d98",
     "#8a8a86", "#63635f", "#ffffff", "#c8c8c4", "#a3a39f", "#4a4a47"},
    {"#eef7ea", "#cfe6c4", "#1f3d1a", "#f6fbf3", "#1f3d1a", "#8cba7c",
     "#6aab57", "#3f8530", "#ffffff", "#bfdcb3", "#98ab92", "#2f7222"},
    {"#fff0f5", "#fbd3e2", "#5c1a36", "#fff7fa", "#5c1a36", "#e59ab8",
     "#f07aa8", "#d94a84", "#ffffff", "#f4c3d6", "#bfa3ae", "#c2366f"},
    {"#fff8e1", "#ffe08a", "#4a2c00", "#fffbef", "#4a2c00", "#f0b23c",
     "#ffa726", "#f57c00", "#ffffff", "#f6d58c", "#b8a684", "#e06a00"},
    {"#f5eee2", "#e2d3bb", "#3e2f1f", "#faf6ef", "#3e2f1f", "#b39a78",
     "#9c7b55", "#7a5c3b", "#fffaf2", "#d8c6aa", "#aa9c8b", "#6b4a2a"},
};

}  // namespace

// The first arg call fills %1 to %9 in field order; the second then fills the lowest placeholders
// left, %10, %11 and %12, with separator, disabled and mark.
QString MenuStyleSheet(int style) {
  // Numbers outside 1 to 6 fall back to the first scheme: style 3 picks kSchemes[2], while 0 or 7
  // pick kSchemes[0].
  const Scheme& s = kSchemes[style >= 1 && style <= 6 ? style - 1 : 0];
  // The marks are drawn by the style in the text colour of the item, which the sheet sets, so
  // the indicator only gets room and a border here.
  return QString::fromLatin1(
             "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
             "stop:1 %2); color: %3; border-bottom: 1px solid %6; }\n"
             "QMenuBar::item { background: transparent; padding: 4px 10px; border-radius: 3px; }\n"
             "QMenuBar::item:selected, QMenuBar::item:pressed { background: qlineargradient("
             "x1:0, y1:0, x2:0, y2:1, stop:0 %7, stop:1 %8); color: %9; }\n"
             "QMenuBar::item:disabled { color: %11; }\n"
             "QMenu { background: %4; color: %5; border: 1px solid %6; padding: 3px 0px; }\n"
             "QMenu::item { padding: 4px 24px 4px 26px; margin: 0px 3px; border-radius: 3px; }\n"
             "QMenu::item:selected { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
             "stop:0 %7, stop:1 %8); color: %9; }\n"
             "QMenu::item:disabled { color: %11; background: transparent; }\n"
             "QMenu::item:checked { color: %12; font-weight: bold; }\n"
             "QMenu::item:checked:selected { color: %9; }\n"
             "QMenu::separator { height: 1px; background: %10; margin: 4px 8px; }\n"
             "QMenu::indicator { width: 14px; height: 14px; left: 6px; }\n"
             "QMenu::right-arrow { width: 8px; height: 8px; }\n")
      .arg(QLatin1String(s.bar), QLatin1String(s.barEnd), QLatin1String(s.barText),
           QLatin1String(s.menu), QLatin1String(s.text), QLatin1String(s.border),
           QLatin1String(s.selected), QLatin1String(s.selectedEnd),
           QLatin1String(s.selectedText))
      .arg(QLatin1String(s.separator), QLatin1String(s.disabled), QLatin1String(s.mark));
}

void ApplyMenuStyle(QMenuBar* bar, int style) {
  // A null bar leaves every menu unstyled and does nothing.
  if (!bar) return;
  const QString sheet = MenuStyleSheet(style);
  bar->setStyleSheet(sheet);
  // Only the menus that exist under the bar at this call get the sheet; a menu added later needs
  // another call.
  for (QMenu* menu : bar->findChildren<QMenu*>()) menu->setStyleSheet(sheet);
}

}  // namespace velnor
