/*
 * Puts the window's icon in the desktop tray and turns clicks on it into window actions. Add
 * records that an icon is wanted. Create builds it at once if a tray exists; otherwise a
 * five-second timer keeps trying until one appears. Create hands the icon to WindowNotices, and
 * Remove takes it back before deleting it. Activated is connected to the icon's activation signal.
 */
#include "shell/tray_icon.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "shell/window_notices.h"

namespace velnor {

TrayIcon::TrayIcon(QWidget* window, QMenu* menu, WindowNotices& notices)
    : QObject(window), window_(window), menu_(menu), notices_(notices) {
  // A tray that appears later (the panel started after us, or restarted) gets the icon then.
  watch_.setInterval(5000);
  connect(&watch_, &QTimer::timeout, this, [this] {
    // The wanted_ check stops a tick that comes after Remove from bringing the icon back, and the
    // !icon_ check stops a second icon.
    if (wanted_ && !icon_ && QSystemTrayIcon::isSystemTrayAvailable()) Create();
  });
}

TrayIcon::~TrayIcon() { Remove(); }

void TrayIcon::Add() {
  // No icon of its own, no tray icon.
  if (window_->windowIcon().isNull()) return;
  // This is set before the tray check so that later timer ticks know an icon is still asked for.
  wanted_ = true;
  if (QSystemTrayIcon::isSystemTrayAvailable())
    Create();
  else
    watch_.start();
}

void TrayIcon::Create() {
  watch_.stop();
  icon_ = new QSystemTrayIcon(window_->windowIcon(), this);
  icon_->setToolTip(QStringLiteral("程序名称：批量更名Velnor\n程序开发：Velnor工作室\n"
                                   "操作提示：左击隐藏/显示,右击弹出菜单"));
  icon_->setContextMenu(menu_);
  connect(icon_, &QSystemTrayIcon::activated, this, &TrayIcon::Activated);
  icon_->show();
  notices_.SetTrayIcon(icon_);
}

void TrayIcon::Remove() {
  wanted_ = false;
  watch_.stop();
  if (!icon_) return;
  // The notices stop using the icon before it is deleted.
  notices_.SetTrayIcon(nullptr);
  icon_->hide();
  delete icon_;
  icon_ = nullptr;
}

void TrayIcon::Activated(QSystemTrayIcon::ActivationReason reason) {
  switch (reason) {
    case QSystemTrayIcon::Trigger:
      if (window_->isVisible()) {
        window_->hide();
      } else {
        // A minimized window is first restored to its normal state, then shown, raised and
        // activated.
        if (window_->isMinimized()) window_->showNormal();
        window_->show();
        window_->raise();
        window_->activateWindow();
      }
      break;
    case QSystemTrayIcon::MiddleClick: {
      QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
      if (!screen) break;
      QRect frame = window_->frameGeometry();
      // The frame, decoration included, is centred on the screen's available area. For example, a
      // 640x400 frame on a 1920x1040 area lands near (640, 320).
      frame.moveCenter(screen->availableGeometry().center());
      window_->move(frame.topLeft());
      break;
    }
    default:
      break;
  }
}

}  // namespace velnor
