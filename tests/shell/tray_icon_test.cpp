/*
 * Checks TrayIcon's activation handling on a plain window. A click hides a visible window and
 * shows and restores a hidden one, and a middle click centres the window's frame within 2 px of
 * the screen's available area.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QScreen>
#include <QWidget>

#include "shell/app_icon.h"
#include "shell/tray_icon.h"
#include "shell/window_notices.h"

namespace velnor {
namespace {

TEST(TrayIconTest, ClicksHideShowAndCentreTheWindow) {
  QWidget window;
  window.setWindowIcon(AppIcon());
  window.setGeometry(10, 10, 300, 200);
  window.show();
  WindowNotices notices(&window);
  QMenu menu;
  TrayIcon tray(&window, &menu, notices);
  tray.Add();  // offscreen has no tray: the icon waits for one

  tray.Activated(QSystemTrayIcon::Trigger);
  EXPECT_FALSE(window.isVisible());
  // The window is minimized while hidden, so the next click must both show it and lift the
  // minimized state.
  window.setWindowState(Qt::WindowMinimized);
  tray.Activated(QSystemTrayIcon::Trigger);
  EXPECT_TRUE(window.isVisible());
  EXPECT_FALSE(window.isMinimized());

  tray.Activated(QSystemTrayIcon::MiddleClick);
  const QPoint centre = window.screen()->availableGeometry().center();
  EXPECT_LE((window.frameGeometry().center() - centre).manhattanLength(), 2);
}

}  // namespace
}  // namespace velnor
