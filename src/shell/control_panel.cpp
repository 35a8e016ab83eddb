#include "shell/control_panel.h"

#include <QScrollArea>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "shell/qt_text.h"
#include "shell/sounds.h"
#include "shell/tabs/panel_tabs.h"
#include "tabs/catalogue.h"

namespace velnor {

ControlStrip::ControlStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("外形框_控制"));
  for (int tab = 0; tab < 16; ++tab) {
    auto* b = new QToolButton(this);
    b->setObjectName(ToQ(Tab(tab).button));
    b->setText(ToQ(Tab(tab).caption));
    b->setToolTip(ToQ(Tab(tab).hint));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setMinimumWidth(40);
    buttons_[tab] = b;
    connect(b, &QToolButton::clicked, this, [this, tab](bool down) {
      emit panelButtonClicked(tab, down);
    });
  }
  SyncPanelButtonSounds(QList<QAbstractButton*>(buttons_.begin(), buttons_.end()));
  preview_ = new QToolButton(this);
  preview_->setObjectName(QStringLiteral("超级按钮_预览"));
  preview_->setText(QStringLiteral("自动预览"));
  preview_->setToolTip(QStringLiteral("快速设置是否自动预览"));
  preview_->setCheckable(true);
  connect(preview_, &QToolButton::clicked, this, &ControlStrip::previewToggled);
}

int ControlStrip::Place(int width, bool move) const {
  // One row where the window is wide enough; where it is not, the buttons wrap onto more rows
  // instead of running under one another. "自动预览" keeps the first row's right end.
  constexpr int kMargin = 2, kGap = 1;
  const QSize previewSize = preview_->sizeHint();
  const int rowHeight = std::max(previewSize.height(), buttons_[0]->sizeHint().height());
  int x = kMargin, y = kMargin, rowEnd = width - kMargin - previewSize.width() - 4 * kGap;
  for (QToolButton* b : buttons_) {
    const QSize size(std::max(b->minimumWidth(), b->sizeHint().width()), rowHeight);
    if (x > kMargin && x + size.width() > rowEnd) {
      x = kMargin;
      y += rowHeight + kGap;
      rowEnd = width - kMargin;
    }
    if (move) b->setGeometry(QRect(QPoint(x, y), size));
    x += size.width() + kGap;
  }
  if (move) preview_->setGeometry(width - kMargin - previewSize.width(), kMargin, previewSize.width(), rowHeight);
  return y + rowHeight + kMargin;
}

int ControlStrip::heightForWidth(int width) const { return Place(width, false); }

QSize ControlStrip::sizeHint() const {
  const int oneRow = Place(QWIDGETSIZE_MAX / 2, false);
  int width = 0;
  for (QToolButton* b : buttons_) width += std::max(b->minimumWidth(), b->sizeHint().width()) + 1;
  return {width + preview_->sizeHint().width() + 8, oneRow};
}

void ControlStrip::resizeEvent(QResizeEvent*) { Place(width(), true); }

void ControlStrip::SetDown(int tab) {
  for (int i = 0; i < 16; ++i) buttons_[i]->setChecked(i == tab);
}

ControlPanel::ControlPanel(TabContext& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ControlPanel"));
  setAutoFillBackground(true);
  // The panel scrolls where the window is too small for the chosen tab's options, so none of
  // them is ever out of reach.
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("面板滚动区"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("选择夹"));
  tabs_->setUsesScrollButtons(true);
  tabs_->setDocumentMode(true);
  // The strip above chooses the tab; a second row of the same sixteen names would only be cut.
  tabs_->tabBar()->hide();
  for (int tab = 0; tab < 16; ++tab) {
    QGroupBox* box = kPanelTabs[tab].build(ctx);
    groups_[tab] = box;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(box, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    tabs_->addTab(page, QString::number(tab) + QLatin1Char('.') + ToQ(Tab(tab).caption));
  }
  scroll_->setWidget(tabs_);
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    SelectPanelTab(tab, false);
    emit tabChosen(tab);
  });
  hide();
}

void ControlPanel::FitInto(int maxWidth, int maxHeight) {
  const QSize natural = tabs_->size();
  const int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  int width = std::min(natural.width(), maxWidth);
  int height = std::min(natural.height(), maxHeight);
  // A scroll bar takes room from the other direction.
  if (width < natural.width()) height = std::min(natural.height() + bar, maxHeight);
  if (height < natural.height()) width = std::min(natural.width() + bar, maxWidth);
  width = std::max(width, 0);
  height = std::max(height, 0);
  scroll_->setGeometry(0, 0, width, height);
  resize(width, height);
}

void ControlPanel::SelectPanelTab(int tab, bool select) {
  if (tab < 0 || tab >= 16) return;
  if (select) tabs_->setCurrentIndex(tab);
  QSize box = groups_[tab]->sizeHint();
  const int width = std::max(box.width() + 8, 480);
  const int height = box.height() + 8;
  tabs_->resize(width, height);
  // Its natural size until the window fits it (FitInto).
  scroll_->setGeometry(0, 0, width, height);
  resize(width, height);
}

}  // namespace velnor
