// A notice shown in the main window's bottom-right corner: the balloon of a tray icon where the
// desktop has none, and for now the tips popup too. A new notice replaces the shown one.
#pragma once

#include <QFrame>
#include <QTimer>

#include <functional>

class QLabel;

namespace velnor {

class Balloon : public QFrame {
  Q_OBJECT

 public:
  explicit Balloon(QWidget* parent);

  // `link` (may be empty) is shown under the text; clicking it runs `action`.
  void ShowNotice(const QString& title, const QString& text, int icon, const QString& link,
                  std::function<void()> action, int milliseconds);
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
  QLabel* link_;
  QTimer hide_;
  std::function<void()> action_;
};

}  // namespace velnor
