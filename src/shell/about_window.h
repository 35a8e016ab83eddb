// The about window ("窗体关于"): the program's statement and a small picture that wanders
// across the window below it; clicking the picture opens the maker's blog.
#pragma once

#include <QDialog>
#include <QUrl>

#include <functional>

class QLabel;
class QTimer;

namespace velnor {

class AboutWindow : public QDialog {
  Q_OBJECT

 public:
  explicit AboutWindow(QWidget* parent = nullptr);

  void setBlogUrl(const QUrl& url) { blogUrl_ = url; }
  QUrl blogUrl() const { return blogUrl_; }
  // Replaces how the blog is opened (QDesktopServices by default); tests record the call.
  void setUrlOpener(std::function<void(const QUrl&)> opener) { opener_ = std::move(opener); }

  // One timer tick: one pixel right; past the right edge the next row down; past the bottom
  // the first row below the statement.
  void Step();
  QWidget* picture() const { return picture_; }
  QPoint picturePos() const;
  // The top of the first row the picture uses.
  int firstRowTop() const { return firstRow_; }
  QTimer* timer() const { return timer_; }

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void OpenBlog();

  QLabel* statement_;
  QWidget* picture_;
  QTimer* timer_;
  int firstRow_ = 0;
  QUrl blogUrl_{QStringLiteral("https://velnor.example.org/blog")};
  std::function<void(const QUrl&)> opener_;
};

}  // namespace velnor
