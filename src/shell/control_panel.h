// The control strip (sixteen panel buttons and the auto-preview toggle) and the ControlPanel
// window with the tab control `选择夹`, one tab per rule.
#pragma once

#include <QToolButton>
#include <QWidget>

#include <array>

#include "shell/tabs/tab_builder.h"

class QScrollArea;
class QTabWidget;
class QGroupBox;

namespace velnor {

class ControlStrip : public QWidget {
  Q_OBJECT

 public:
  explicit ControlStrip(QWidget* parent);
  QToolButton* button(int tab) const { return buttons_[tab]; }
  QToolButton* previewButton() const { return preview_; }
  // Leaves only `tab`'s button down (-1: none).
  void SetDown(int tab);
  // The strip's height at this width (its buttons wrap where one row does not fit).
  int heightForWidth(int width) const override;
  bool hasHeightForWidth() const override { return true; }
  QSize sizeHint() const override;

 signals:
  void panelButtonClicked(int tab, bool down);
  void previewToggled(bool on);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Places the buttons for `width` (or only measures); the height they take.
  int Place(int width, bool move) const;

  std::array<QToolButton*, 16> buttons_{};
  QToolButton* preview_;
};

class ControlPanel : public QWidget {
  Q_OBJECT

 public:
  ControlPanel(TabContext& ctx, QWidget* parent);
  QTabWidget* tabs() const { return tabs_; }
  QGroupBox* group(int tab) const { return groups_[tab]; }
  // Makes the tab current and sizes the tab control and the panel to its group box.
  void SelectPanelTab(int tab, bool select);
  // Sizes the panel to the tab's options, or to the room given, scrolling what does not fit.
  void FitInto(int maxWidth, int maxHeight);

 signals:
  void tabChosen(int tab);

 private:
  QScrollArea* scroll_;
  QTabWidget* tabs_;
  std::array<QGroupBox*, 16> groups_{};
};

}  // namespace velnor
