#include "shell/control_panel.h"

#include <QHBoxLayout>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "shell/sounds.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

ControlStrip::ControlStrip(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("外形框_控制"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(2, 2, 2, 2);
  row->setSpacing(1);
  for (int tab = 0; tab < 16; ++tab) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromUtf16(kPanelTabs[tab].button));
    b->setText(QString::fromUtf16(kPanelTabs[tab].caption));
    b->setToolTip(QString::fromUtf16(kPanelTabs[tab].hint));
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setMinimumWidth(40);
    row->addWidget(b);
    buttons_[tab] = b;
    connect(b, &QToolButton::clicked, this, [this, tab](bool down) {
      emit panelButtonClicked(tab, down);
    });
  }
  SyncPanelButtonSounds(QList<QAbstractButton*>(buttons_.begin(), buttons_.end()));
  row->addStretch(1);
  preview_ = new QToolButton(this);
  preview_->setObjectName(QStringLiteral("超级按钮_预览"));
  preview_->setText(QStringLiteral("自动预览"));
  preview_->setToolTip(QStringLiteral("快速设置是否自动预览"));
  preview_->setCheckable(true);
  row->addWidget(preview_);
  connect(preview_, &QToolButton::clicked, this, &ControlStrip::previewToggled);
}

void ControlStrip::SetDown(int tab) {
  for (int i = 0; i < 16; ++i) buttons_[i]->setChecked(i == tab);
}

ControlPanel::ControlPanel(TabContext& ctx, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("ControlPanel"));
  setAutoFillBackground(true);
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("选择夹"));
  tabs_->setUsesScrollButtons(true);
  tabs_->setDocumentMode(true);
  for (int tab = 0; tab < 16; ++tab) {
    QGroupBox* box = kPanelTabs[tab].build(ctx);
    groups_[tab] = box;
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->addWidget(box, 0, Qt::AlignLeft | Qt::AlignTop);
    layout->addStretch(1);
    tabs_->addTab(page, QString::number(tab) + QLatin1Char('.') +
                            QString::fromUtf16(kPanelTabs[tab].caption));
  }
  connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) {
    SelectPanelTab(tab, false);
    emit tabChosen(tab);
  });
  hide();
}

void ControlPanel::SelectPanelTab(int tab, bool select) {
  if (tab < 0 || tab >= 16) return;
  if (select) tabs_->setCurrentIndex(tab);
  QSize box = groups_[tab]->sizeHint();
  const int barHeight = tabs_->tabBar()->sizeHint().height();
  const int width = std::max(box.width() + 8, 480);
  const int height = barHeight + box.height() + 8;
  tabs_->setGeometry(0, 0, width, height);
  resize(width, height);
}

}  // namespace velnor
