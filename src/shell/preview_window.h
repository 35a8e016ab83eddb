// The small floating window that shows the current row's picture or the head of its text: the
// page control `选择夹预览` with the page "图像" (`图片框预览`) and the page "文本"
// (`编辑框预览`). Made once, then only shown and hidden; closing it hides it. It never takes
// the keyboard from the list, so the arrow keys go on walking the rows.
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QPoint>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace velnor {

class PreviewWindow : public QWidget {
  Q_OBJECT

 public:
  explicit PreviewWindow(QWidget* owner);

  // Shows the picture (an unreadable one shows an empty page) on the page "图像".
  void ShowImage(const QString& title, const QImage& image);
  // Shows the text on the page "文本"; `noContent` shows it in a large font.
  void ShowText(const QString& title, const QString& text, bool noContent);
  // Hides the window and empties it.
  void HideAndClear();

  QTabWidget* pages() const { return pages_; }
  QLabel* picture() const { return picture_; }
  QPlainTextEdit* edit() const { return edit_; }
  const QImage& image() const { return image_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  void ShowPage(const QString& title, QWidget* page);
  QElapsedTimer shownAt_;  // since its own show(), whose activation goes back to the owner
  void FitPicture();

  QTabWidget* pages_;
  QLabel* picture_;
  QPlainTextEdit* edit_;
  QImage image_;
  // Where the mouse took hold of the window while it is dragged by its content.
  QPoint dragOffset_;
  bool dragging_ = false;
};

}  // namespace velnor
