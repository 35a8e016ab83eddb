// The program's icon in the desktop's tray: the three-line tooltip, left click hides or shows
// the window, right click opens the information menu, middle click centres the window. Where no
// tray exists it waits for one, and balloons stay in the window's corner meanwhile.
#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTimer>

class QWidget;

namespace velnor {

class WindowNotices;

class TrayIcon : public QObject {
  Q_OBJECT

 public:
  TrayIcon(QWidget* window, QMenu* menu, WindowNotices& notices);
  ~TrayIcon() override;

  // Shows the icon now, or as soon as the desktop offers a tray.
  void Add();
  void Remove();
  QSystemTrayIcon* icon() const { return icon_; }

  // What a click on the icon does.
  void Activated(QSystemTrayIcon::ActivationReason reason);

 private:
  void Create();

  QWidget* window_;
  QPointer<QMenu> menu_;
  WindowNotices& notices_;
  QSystemTrayIcon* icon_ = nullptr;
  QTimer watch_;
  bool wanted_ = false;
};

}  // namespace velnor
