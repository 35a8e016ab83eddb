// A notice shown in the main window's bottom-right corner: the balloon of a tray icon where the
// desktop has none. A new notice replaces the shown one.
#pragma once

#include <QFrame>
#include <QTimer>

class QLabel;

namespace velnor {

class Balloon : public QFrame {
  Q_OBJECT

 public:
  explicit Balloon(QWidget* parent);

  void ShowNotice(const QString& title, const QString& text, int icon, int milliseconds);
  QString title() const;
  QString text() const;

 public slots:
  void Place();

 protected:
  void mousePressEvent(QMouseEvent* event) override;

 private:
  QLabel* icon_;
  QLabel* title_;
  QLabel* text_;
  QTimer hide_;
};

}  // namespace velnor
