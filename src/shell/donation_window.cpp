/*
 * Builds a non-modal window with a thanks text, a framed, selectable label that holds the donation
 * details, and buttons to copy the details or to close. Copying puts the same Details() text on
 * the clipboard and fills the thanks line, which is empty until then.
 */
#include "shell/donation_window.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velnor {

DonationWindow::DonationWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("窗体捐助"));
  setWindowTitle(QStringLiteral("捐助软件开发"));
  // Non-modal, so the main window stays usable while the window is open.
  setModal(false);

  auto* intro = new QLabel(this);
  intro->setObjectName(QStringLiteral("标签捐助说明"));
  intro->setWordWrap(true);
  intro->setText(QStringLiteral(
      "<p><b>感谢您使用批量更名Velnor！</b></p>"
      "<p>本软件免费提供，开发和维护全靠业余时间。如果它帮您省下了时间，"
      "欢迎捐助一点心意，支持我们继续改进。无论多少，我们都心存感激。</p>"));

  // The label and the clipboard both take their text from Details(), so what is shown and what is
  // copied cannot differ.
  auto* details = new QLabel(Details(), this);
  details->setObjectName(QStringLiteral("标签捐助信息"));
  // The text can be selected by mouse, so parts of it can be copied by hand as well as by the
  // button.
  details->setTextInteractionFlags(Qt::TextSelectableByMouse);
  details->setFrameShape(QFrame::StyledPanel);
  details->setMargin(10);
  details->setStyleSheet(QStringLiteral("QLabel { background: #fffdf4; color: #3e2f1f; }"));

  copy_ = new QPushButton(QStringLiteral("复制捐助信息"), this);
  copy_->setObjectName(QStringLiteral("按钮复制捐助信息"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("按钮捐助关闭"));
  thanks_ = new QLabel(this);
  thanks_->setObjectName(QStringLiteral("标签捐助感谢"));
  thanks_->setStyleSheet(QStringLiteral("QLabel { color: #2f7222; }"));

  auto* buttons = new QHBoxLayout;
  // The stretch factor gives the thanks label the spare width, which keeps the two buttons at the
  // right.
  buttons->addWidget(thanks_, 1);
  buttons->addWidget(copy_);
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(16, 12, 16, 12);
  layout->addWidget(intro);
  layout->addWidget(details);
  layout->addLayout(buttons);
  setMinimumWidth(440);

  connect(copy_, &QPushButton::clicked, this, &DonationWindow::CopyDetails);
  connect(close, &QPushButton::clicked, this, &QDialog::close);
}

QString DonationWindow::Details() {
  return QStringLiteral(
      "收款方：Velnor工作室\n"
      "开户银行：示例银行 Velnor 支行\n"
      "银行账号：6200 0000 0000 0000 000\n"
      "电子邮箱：donate@velnor.example.org\n"
      "附言：捐助批量更名Velnor");
}

void DonationWindow::CopyDetails() {
  // A second click copies the same text again and sets the same thanks line.
  QGuiApplication::clipboard()->setText(Details());
  thanks_->setText(QStringLiteral("捐助信息已复制，衷心感谢您的支持！"));
}

}  // namespace velnor
