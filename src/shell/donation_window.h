// The donation window ("窗体捐助"): thanks, the donation details and a button that copies them.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace velnor {

class DonationWindow : public QDialog {
  Q_OBJECT

 public:
  explicit DonationWindow(QWidget* parent = nullptr);

  // The text put on the clipboard by "复制捐助信息".
  static QString Details();
  QPushButton* copyButton() const { return copy_; }
  // Empty until the details have been copied, then the thanks.
  QLabel* thanksLabel() const { return thanks_; }

 private:
  void CopyDetails();

  QPushButton* copy_;
  QLabel* thanks_;
};

}  // namespace velnor
