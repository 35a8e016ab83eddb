#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>

#include "core/panel_state.h"
#include "shell/qt_text.h"
#include "shell/tabs/panel_tabs.h"
#include "support/test_support.h"

namespace velnor {
namespace {

bool KindMatches(QWidget* w, ControlKind kind) {
  switch (kind) {
    case ControlKind::Check: return qobject_cast<QCheckBox*>(w) != nullptr;
    case ControlKind::Radio: return qobject_cast<QRadioButton*>(w) != nullptr;
    case ControlKind::Combo: return qobject_cast<QComboBox*>(w) != nullptr;
    case ControlKind::Date: return qobject_cast<QDateEdit*>(w) != nullptr;
    case ControlKind::Edit:
      return qobject_cast<QLineEdit*>(w) != nullptr || qobject_cast<QPlainTextEdit*>(w) != nullptr;
    case ControlKind::MenuCheck: return false;
  }
  return false;
}

// Every option control the engine reads exists on its tab, by name and of its kind, and every
// tab is its named group box. Set VELNOR_SHOTS to a folder to get a picture of each tab.
TEST(PanelTabs, EveryControlExistsOnItsTabWithItsKind) {
  test::RecordingNotices notices;
  Workspace ws(notices);
  TabContext ctx{ws};
  const QString shots = qEnvironmentVariable("VELNOR_SHOTS");
  for (int tab = 0; tab < 16; ++tab) {
    std::unique_ptr<QGroupBox> box(kPanelTabs[tab].build(ctx));
    ASSERT_TRUE(box) << tab;
    for (const ControlDef& c : ControlTable()) {
      if (c.tab != tab) continue;
      auto* w = box->findChild<QWidget*>(ToQ(c.name));
      ASSERT_TRUE(w) << "tab " << tab << ": " << GbToUtf8(c.name);
      EXPECT_TRUE(KindMatches(w, c.kind)) << GbToUtf8(c.name);
      // The command line lists captions and items from the control table: it must say what
      // the window shows.
      if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        EXPECT_EQ(FromQ(button->text()), c.caption) << GbToUtf8(c.name);
      } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        std::vector<std::string> items;
        for (int i = 0; i < combo->count(); ++i) items.push_back(FromQ(combo->itemText(i)));
        EXPECT_EQ(items, c.items) << GbToUtf8(c.name);
      }
    }
    if (!shots.isEmpty()) {
      box->adjustSize();
      box->grab().save(QDir(shots).filePath(QStringLiteral("tab_%1.png").arg(tab)));
    }
  }
}

}  // namespace
}  // namespace velnor
