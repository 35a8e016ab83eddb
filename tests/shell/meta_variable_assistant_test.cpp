#include "shell/meta_variable_assistant.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "shell/control_panel.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using namespace Qt::StringLiterals;

void Focus(QWidget* window, QWidget* widget) {
  window->show();
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  widget->setFocus();
  ASSERT_TRUE(widget->hasFocus());
}

// A window with one edit box that takes placeholders and one that does not.
class MetaVariableAssistantTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* layout = new QVBoxLayout(&window_);
    edit_ = new QLineEdit;
    edit_->setObjectName(u"编辑框新前缀"_s);
    other_ = new QLineEdit;
    other_->setObjectName(u"编辑框替换源"_s);
    layout->addWidget(edit_);
    layout->addWidget(other_);
    layout->addStretch();
    window_.resize(360, 280);
    assistant_ = InstallMetaVariableAssistant(&window_);
    Focus(&window_, edit_);
  }

  // The names the list offers; empty while it is hidden.
  QStringList Offered() const {
    QStringList names;
    QListWidget* list = assistant_->popup();
    if (!list || !list->isVisible()) return names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
  }
  int CurrentRow() const { return assistant_->popup()->currentRow(); }

  QWidget window_;
  QLineEdit* edit_ = nullptr;
  QLineEdit* other_ = nullptr;
  MetaVariableAssistant* assistant_ = nullptr;
};

TEST_F(MetaVariableAssistantTest, TypingFiltersByInitialsAndKeepsTheFocus) {
  QTest::keyClicks(edit_, u"[xt"_s);
  EXPECT_EQ(Offered(), (QStringList{u"系统年"_s, u"系统季"_s, u"系统月"_s, u"系统周"_s, u"系统日"_s,
                                    u"系统时"_s, u"系统分"_s, u"系统秒"_s}));
  EXPECT_EQ(QApplication::focusWidget(), edit_);
  EXPECT_EQ(CurrentRow(), -1);

  QTest::keyClick(edit_, Qt::Key_N);
  EXPECT_EQ(Offered(), QStringList{u"系统年"_s});
  // "[" alone offers every name; a "]" typed after a name closes it.
  edit_->clear();
  QTest::keyClick(edit_, '[');
  EXPECT_EQ(Offered().size(), 73);
  edit_->insert(u"主名]x"_s);
  EXPECT_TRUE(Offered().isEmpty());
}

TEST_F(MetaVariableAssistantTest, EnterOrSpaceReplacesTheFilterWithTheNameAndBracket) {
  struct Case {
    QString text;  // before typing; the caret is at "|"
    QString typed;
    Qt::Key key;
    QString expected;  // the caret is expected at "|"
  } const cases[] = {
      {u"|"_s, u"[xt"_s, Qt::Key_Return, u"[系统年]|"_s},
      {u"abc|def"_s, u"[cjn"_s, Qt::Key_Enter, u"abc[创建年]|def"_s},
      {u"a|"_s, u"["_s, Qt::Key_Space, u"a[完整路径]|"_s},
      // The filter may be Chinese, typed through an input method.
      {u"|x"_s, u"[创建毫"_s, Qt::Key_Return, u"[创建毫秒]|x"_s},
  };
  for (const Case& c : cases) {
    QString text = c.text;
    const int caret = static_cast<int>(text.indexOf(u'|'));
    edit_->setText(text.remove(u'|'));
    edit_->setCursorPosition(caret);
    edit_->insert(c.typed);
    ASSERT_FALSE(Offered().isEmpty()) << c.typed.toStdString();
    QTest::keyClick(edit_, c.key);
    QString expected = c.expected;
    const int expectedCaret = static_cast<int>(expected.indexOf(u'|'));
    EXPECT_EQ(edit_->text(), expected.remove(u'|'));
    EXPECT_EQ(edit_->cursorPosition(), expectedCaret) << c.expected.toStdString();
    EXPECT_TRUE(Offered().isEmpty());
  }
}

TEST_F(MetaVariableAssistantTest, UpAndDownWrapAroundAndCtrlJumpsToTheEnds) {
  QTest::keyClicks(edit_, u"[xt"_s);
  const int last = static_cast<int>(Offered().size()) - 1;
  struct Step {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int row;
  } const steps[] = {
      {Qt::Key_Down, Qt::NoModifier, 0},    {Qt::Key_Up, Qt::NoModifier, last},
      {Qt::Key_Down, Qt::NoModifier, 0},    {Qt::Key_Down, Qt::NoModifier, 1},
      {Qt::Key_Up, Qt::NoModifier, 0},      {Qt::Key_Down, Qt::ControlModifier, last},
      {Qt::Key_Up, Qt::ControlModifier, 0}, {Qt::Key_Up, Qt::NoModifier, last},
  };
  for (const Step& s : steps) {
    QTest::keyClick(edit_, s.key, s.modifiers);
    EXPECT_EQ(CurrentRow(), s.row);
  }
  EXPECT_EQ(edit_->text(), u"[xt"_s);
  QTest::keyClick(edit_, Qt::Key_Return);
  EXPECT_EQ(edit_->text(), u"[系统秒]"_s);
}

TEST_F(MetaVariableAssistantTest, EscCaretMovesAndFocusLossCloseWithoutInserting) {
  QSignalSpy returns(edit_, &QLineEdit::returnPressed);
  QTest::keyClicks(edit_, u"ab[xt"_s);
  QTest::keyClick(edit_, Qt::Key_Escape);
  EXPECT_TRUE(Offered().isEmpty());
  EXPECT_EQ(edit_->text(), u"ab[xt"_s);
  // With the list closed, Enter is the box's own again.
  QTest::keyClick(edit_, Qt::Key_Return);
  EXPECT_EQ(returns.count(), 1);
  EXPECT_EQ(edit_->text(), u"ab[xt"_s);

  // Moving the caret re-reads what precedes it: after the "[" the list is back, before it gone.
  QTest::keyClick(edit_, Qt::Key_Left);
  EXPECT_EQ(Offered().size(), 19);  // "x": the 系统, 修改 and 相机 names
  QTest::keyClick(edit_, Qt::Key_Left);
  EXPECT_EQ(Offered().size(), 73);
  QTest::keyClick(edit_, Qt::Key_Left);
  EXPECT_TRUE(Offered().isEmpty());
  QTest::keyClick(edit_, Qt::Key_End);
  ASSERT_FALSE(Offered().isEmpty());

  other_->setFocus();
  EXPECT_TRUE(Offered().isEmpty());
  EXPECT_EQ(edit_->text(), u"ab[xt"_s);
}

TEST_F(MetaVariableAssistantTest, ClickingANameInsertsItAndAnUnnamedBoxGetsNoHelp) {
  QTest::keyClicks(edit_, u"[cj"_s);
  QListWidget* list = assistant_->popup();
  ASSERT_EQ(Offered().size(), 9);
  const QRect second = list->visualItemRect(list->item(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(edit_->text(), u"[创建季]"_s);
  EXPECT_EQ(QApplication::focusWidget(), edit_);

  other_->setFocus();
  QTest::keyClicks(other_, u"[xt"_s);
  EXPECT_TRUE(Offered().isEmpty());
  QTest::keyClick(other_, Qt::Key_Return);
  EXPECT_EQ(other_->text(), u"[xt"_s);
}

// Every edit box of the panel that takes placeholders is found by its name. Set VELNOR_SHOTS
// to a folder to get a picture of the list open over the try-out box.
TEST(MetaVariableAssistantPanel, AttachesToEveryPlaceholderBoxOfThePanel) {
  test::TestWorkspace t;
  TabContext ctx{t.ws};
  QWidget window;
  window.resize(900, 520);
  auto* panel = new ControlPanel(ctx, &window);
  auto* assistant = new MetaVariableAssistant(&window);
  EXPECT_EQ(assistant->AttachByName(panel), MetaVariableEditBoxNames().size());
  EXPECT_EQ(MetaVariableEditBoxNames().size(), 23);

  panel->SelectPanelTab(15, true);
  panel->show();
  auto* tryOut = panel->findChild<QLineEdit*>(u"编辑框元变量测试"_s);
  Focus(&window, tryOut);
  QTest::keyClicks(tryOut, u"abc [x"_s);
  ASSERT_TRUE(assistant->popup() && assistant->popup()->isVisible());
  EXPECT_EQ(assistant->popup()->parentWidget(), &window);
  const QString shots = qEnvironmentVariable("VELNOR_SHOTS");
  QTest::qWait(20);  // the list lays its rows out later
  if (!shots.isEmpty()) window.grab().save(QDir(shots).filePath(u"meta_variable_popup.png"_s));
}

}  // namespace
}  // namespace velnor
