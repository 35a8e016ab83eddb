/*
 * Tests TipsPopup, a panel that grows into the bottom-right corner of its parent window with one
 * of seven effects. It fills in its title and text only once it stands at full size, hides after a
 * reading time that grows with the text, and reacts to clicks on its text and close labels. Sizes
 * come from MeasurePopupText, which counts 6 px per GBK byte and 12 px per line. Each test gets a
 * fresh 1000 × 700 parent, and the fixture replaces the random draw and the URL opener. The tests
 * poll the event loop with WaitFor until the motion or the popup ends.
 */
#include "shell/tips_popup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace velnor {
namespace {

// Polls done every 2 ms; QTest::qWait runs the event loop in between so the popup's timers fire.
// Returns false once more than milliseconds have passed.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > milliseconds) return false;
    QTest::qWait(2);
  }
  return true;
}

// ASCII letters are one GBK byte each, so Bytes(20) measures 20 × 6 = 120 px wide.
QString Bytes(int count) { return QString(count, QLatin1Char('a')); }

// Every rectangle the popup takes while it is visible.
class GeometryLog : public QObject {
 public:
  // The log is filled from the popup's own Move and Resize events. Returning false lets the popup
  // still handle them, and an empty geometry, as before the popup has any size, is left out.
  explicit GeometryLog(QWidget* w) : widget_(w) { w->installEventFilter(this); }
  std::vector<QRect> rects;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        !widget_->geometry().isEmpty())
      rects.push_back(widget_->geometry());
    return false;
  }

 private:
  QWidget* widget_;
};

class TipsPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The parent owns the popup through Qt's parent link, so resetting this pointer deletes the
    // popup too.
    parent = std::make_unique<QWidget>();
    parent->resize(1000, 700);
    parent->show();
    popup = new TipsPopup(parent.get());
    // The motion test passes 1 as the first factor to get real steps, and the tests timing the
    // hide lower the second factor.
    popup->SetTimeScale(0, 1);
    // A fixed draw of 1, not 20, so no update hint follows a popup unless a test replaces the
    // draw.
    popup->randomDraw = [] { return 1; };
    // Records each URL the popup would open, so no browser is started.
    popup->openUrl = [this](const QUrl& url) { opened.push_back(url); };
  }

  QLabel* Label(const char16_t* name) { return popup->findChild<QLabel*>(QString::fromUtf16(name)); }

  // Shows a popup and waits until it stands at full size.
  void ShowAndWait(const QString& title, const QString& text, const QString& link = {},
                   std::function<void()> action = {}) {
    popup->Show(title, text, link, std::move(action));
    // ASSERT_TRUE in a void helper returns from the helper only; the calling test goes on.
    ASSERT_TRUE(WaitFor([&] { return !popup->animating(); }));
  }

  std::unique_ptr<QWidget> parent;
  TipsPopup* popup = nullptr;
  std::vector<QUrl> opened;
};

// Each line is 12 px high and each byte 6 px wide, and wrapping cuts at maxWidth. For example, 200
// bytes are 1200 px: 512 are taken, leaving 688; 512 more are taken, leaving 176. That makes three
// lines, 512 × 36, while unwrapped the text stays 1200 × 12.
TEST(MeasurePopupText, CountsGbkBytesAndWrappedLines) {
  struct Case {
    QString text;
    int maxWidth;
    bool wrap;
    QSize size;
  } cases[] = {
      {Bytes(20), 512, true, {120, 12}},
      {QStringLiteral("批量更名测试文本十字"), 512, true, {120, 12}},  // ten characters, 20 bytes
      {Bytes(200), 512, true, {512, 36}},                               // 1200 → 688 → 176
      {Bytes(200), 512, false, {1200, 12}},
      {Bytes(100), 600, true, {600, 12}},  // exactly the max width stays one line
      {Bytes(101), 600, true, {600, 24}},
      {QStringLiteral("ab\r\ncdef"), 512, true, {24, 24}},
      {QStringLiteral("ab\ncdef"), 512, true, {24, 24}},
      {QStringLiteral("a\r\n\r\nb"), 512, true, {6, 36}},
      {QString(), 512, true, {0, 12}},
      {Bytes(3), 0, true, {18, 12}},  // no room at all: no endless wrapping
  };
  // 101 bytes are 606 px, past 600, so a second line starts. CRLF and LF both break, an empty line
  // between two breaks still counts, and an empty text is one line high.
  for (const Case& c : cases)
    EXPECT_EQ(MeasurePopupText(c.text, c.maxWidth, c.wrap), c.size) << c.text.toStdString();
}

TEST_F(TipsPopupTest, GrowsToItsMeasuredSizeAtTheBottomRightAndShowsItsTexts) {
  QSignalSpy started(popup, &TipsPopup::popupStarted);
  popup->Show(QStringLiteral("提示"), Bytes(20), {}, {});
  EXPECT_EQ(started.count(), 1);
  EXPECT_TRUE(popup->animating());
  EXPECT_EQ(popup->title(), QString());  // the panel moves empty
  ASSERT_TRUE(WaitFor([&] { return !popup->animating(); }));
  EXPECT_TRUE(popup->isVisible());
  // The text's 120 × 12 plus 20 px each way makes a 140 × 32 body. Under the 30 px title row that
  // gives 140 × 62, with its bottom 30 px above the parent's edge at 700.
  EXPECT_EQ(popup->geometry(), QRect(1000 - 140, 700 - 30 - 62, 140, 62));
  EXPECT_EQ(popup->title(), QStringLiteral("提示"));
  EXPECT_EQ(popup->text(), Bytes(20));
  // The 140 px title row splits into a 110 px title and a 30 px close label.
  EXPECT_EQ(Label(u"标签标题")->geometry(), QRect(0, 0, 110, 30));
  EXPECT_EQ(Label(u"标签关闭")->geometry(), QRect(110, 0, 30, 30));
  EXPECT_EQ(Label(u"标签垫底")->geometry(), QRect(0, 30, 140, 32));
  EXPECT_EQ(Label(u"标签文本")->size(), QSize(120, 12));
  EXPECT_EQ(Label(u"标签文本")->cursor().shape(), Qt::ArrowCursor);

  ShowAndWait(QString(), QStringLiteral("第一行\r\n第二行"));
  EXPECT_EQ(popup->text(), QStringLiteral("第一行\n第二行"));
  // 第一行 is three characters, six bytes, 36 px: 36 + 20 = 56 wide, and two lines give 24 + 20 + 30
  // = 74 high.
  EXPECT_EQ(popup->geometry().size(), QSize(56, 74));

  // A short text under a long title: the panel widens so the title is not cut.
  const QString title = QStringLiteral("操作失败，请查看详细信息");
  ShowAndWait(title, QStringLiteral("ok"));
  QLabel* titleLabel = Label(u"标签标题");
  EXPECT_GE(titleLabel->width(), titleLabel->fontMetrics().horizontalAdvance(title) + 10);
  // bottomRight is inclusive, so (999, 669) means the widened panel still ends at x 1000 and y
  // 670.
  EXPECT_EQ(popup->geometry().bottomRight(), QPoint(999, 669));
}

TEST_F(TipsPopupTest, EffectsCycleAndEachGrowsFromItsOwnAnchor) {
  const int W = 1000, B = 670;
  // With the draw fixed at 1, each Show takes the next effect, 1 through 7, and the eighth Show
  // starts over at 1.
  for (int i = 1; i <= 8; ++i) {
    const int expected = i == 8 ? 1 : i;
    SCOPED_TRACE(testing::Message() << "effect " << expected);
    GeometryLog log(popup);
    std::vector<double> opacities;
    // 40 bytes are 240 px, plus 20 makes 260.
    popup->Show(QStringLiteral("效果"), Bytes(40));  // 260 × 62
    ASSERT_TRUE(WaitFor([&] {
      // Opacity is sampled at each poll, since an opacity effect is present only during the fade.
      if (auto* fade = qobject_cast<QGraphicsOpacityEffect*>(popup->graphicsEffect()))
        opacities.push_back(fade->opacity());
      return !popup->animating();
    }));
    ASSERT_EQ(popup->effect(), expected);
    const QRect final(W - 260, B - 62, 260, 62);
    EXPECT_EQ(popup->geometry(), final);
    EXPECT_EQ(popup->graphicsEffect(), nullptr);  // opaque once shown
    if (expected == 7) {
      // Fades in place: no motion, the opacity only rises.
      EXPECT_TRUE(log.rects.empty() || log.rects == std::vector<QRect>{final});
      ASSERT_GT(opacities.size(), 3u);
      EXPECT_LT(opacities.front(), 0.1);
      EXPECT_TRUE(std::is_sorted(opacities.begin(), opacities.end()));
      continue;
    }
    EXPECT_TRUE(opacities.empty());
    // Each moving effect must log at least six rects, each inside the final one and pinned to its
    // anchor. Effect 1 is pinned to the bottom-right corner, 2 to the bottom at full width, and 3
    // to the right edge at full height. Effect 4 grows about the centre, 5 about the centre row at
    // full width, and 6 about the centre column at full height.
    ASSERT_GT(log.rects.size(), 5u);
    for (const QRect& r : log.rects) {
      SCOPED_TRACE(testing::Message() << r.x() << "," << r.y() << " " << r.width() << "x"
                                      << r.height());
      EXPECT_TRUE(final.contains(r));
      switch (expected) {
        case 1: EXPECT_EQ(r.bottomRight(), final.bottomRight()); break;
        case 2: EXPECT_EQ(r.bottom(), final.bottom()); EXPECT_EQ(r.width(), 260); break;
        case 3: EXPECT_EQ(r.right(), final.right()); EXPECT_EQ(r.height(), 62); break;
        case 4: EXPECT_NEAR(r.center().x(), final.center().x(), 1);
                EXPECT_NEAR(r.center().y(), final.center().y(), 1); break;
        case 5: EXPECT_NEAR(r.center().y(), final.center().y(), 1); EXPECT_EQ(r.width(), 260); break;
        case 6: EXPECT_NEAR(r.center().x(), final.center().x(), 1); EXPECT_EQ(r.height(), 62); break;
      }
    }
  }
}

TEST_F(TipsPopupTest, ANewPopupDuringTheAnimationReplacesTheFirstAtOnce) {
  popup->SetTimeScale(1, 1);
  popup->stepDelay = 50;  // half a second of motion: room to interrupt it on a busy machine
  popup->Show(QStringLiteral("第一"), Bytes(30));
  // 25 ms into motion that steps every 50 ms, the first popup is still growing.
  QTest::qWait(25);
  ASSERT_TRUE(popup->animating());
  popup->Show(QStringLiteral("第二"), Bytes(20));
  // The replacement takes the next effect at once: 2 after the first popup's 1.
  EXPECT_EQ(popup->effect(), 2);
  bool firstSeen = false;
  ASSERT_TRUE(WaitFor([&] {
    // Titles appear only at full size, so seeing the first title would mean the first popup had
    // finished.
    firstSeen = firstSeen || popup->title() == QStringLiteral("第一");
    return !popup->animating();
  }));
  EXPECT_FALSE(firstSeen);
  EXPECT_EQ(popup->title(), QStringLiteral("第二"));
  // 20 bytes give 140 × 62; x is 1000 − 140 = 860 and y is 670 − 62 = 608.
  EXPECT_EQ(popup->geometry(), QRect(860, 608, 140, 62));
}

TEST_F(TipsPopupTest, HidesItselfAfterItsReadingTime) {
  popup->SetTimeScale(0, 0.01);
  // (10 + 190) bytes × 125 ms = 25 s, here a hundredth of it
  ShowAndWait(QStringLiteral("操作失败！"), Bytes(190));
  QElapsedTimer shown;
  shown.start();
  ASSERT_TRUE(WaitFor([&] { return !popup->isVisible(); }));
  // 25 s scaled by 0.01 is 250 ms; at least 150 ms shows the popup did not hide at once.
  EXPECT_GE(shown.elapsed(), 150);
  EXPECT_FALSE(popup->animating());
}

TEST_F(TipsPopupTest, ClickingTheTextEmitsRunsTheActionOpensTheLinkAndHides) {
  struct Case {
    QString link;
    bool withAction;
    QUrl url;
  } cases[] = {
      {QStringLiteral("https://example.org/a?b=1"), true, QUrl(QStringLiteral("https://example.org/a?b=1"))},
      {QStringLiteral("/tmp/报告 1.txt"), false, QUrl::fromLocalFile(QStringLiteral("/tmp/报告 1.txt"))},
      {QString(), true, QUrl()},
  };
  for (const Case& c : cases) {
    opened.clear();
    int runs = 0;
    std::function<void()> action;
    if (c.withAction) action = [&] { ++runs; };
    ShowAndWait(QStringLiteral("完成"), Bytes(20), c.link, action);
    QSignalSpy clicked(popup, &TipsPopup::textClicked);
    QLabel* text = Label(u"标签文本");
    // The hand cursor shows whenever a link or an action is present; the third case has only an
    // action.
    EXPECT_EQ(text->cursor().shape(), Qt::PointingHandCursor);
    QTest::mouseClick(text, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(runs, c.withAction ? 1 : 0);
    EXPECT_EQ(opened, c.url.isEmpty() ? std::vector<QUrl>{} : std::vector<QUrl>{c.url});
    // The hide follows the click after a delay, so it is waited for.
    EXPECT_TRUE(WaitFor([&] { return !popup->isVisible(); })) << c.link.toStdString();
  }
}

TEST_F(TipsPopupTest, APopupShownByTheClickActionIsNotHiddenByTheClick) {
  popup->SetTimeScale(0, 0.5);
  // The action replaces the popup while the click is being handled; the click's delayed hide must
  // then leave the new popup standing.
  ShowAndWait(QStringLiteral("提示"), Bytes(20), {}, [this] {
    popup->Show(QStringLiteral("详情"), Bytes(300));
  });
  QTest::mouseClick(Label(u"标签文本"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !popup->animating(); }));
  QTest::qWait(120);  // past the click's hide delay of 50 ms
  EXPECT_TRUE(popup->isVisible());
  EXPECT_EQ(popup->title(), QStringLiteral("详情"));
}

TEST_F(TipsPopupTest, FollowsTheWindowsCornerWhenTheWindowIsResized) {
  ShowAndWait(QStringLiteral("提示"), Bytes(20));
  parent->resize(800, 500);
  // Re-anchored at once: 800 − 140 = 660 and 500 − 30 − 62 = 408.
  EXPECT_EQ(popup->geometry(), QRect(800 - 140, 500 - 30 - 62, 140, 62));
}

TEST_F(TipsPopupTest, ATextWithoutLinkOrActionIgnoresClicksAndTheCloseLabelHides) {
  ShowAndWait(QStringLiteral("提示"), Bytes(20));
  QSignalSpy clicked(popup, &TipsPopup::textClicked);
  QTest::mouseClick(Label(u"标签文本"), Qt::LeftButton);
  // 150 ms is past the click's 50 ms hide delay, so a hide would have happened by now.
  QTest::qWait(150);
  EXPECT_EQ(clicked.count(), 0);
  EXPECT_TRUE(popup->isVisible());

  QTest::mouseClick(Label(u"标签关闭"), Qt::LeftButton);
  // The close label starts a reverse animation rather than hiding at once.
  EXPECT_TRUE(popup->animating());
  ASSERT_TRUE(WaitFor([&] { return !popup->isVisible(); }));
  EXPECT_EQ(popup->effect(), 1);  // hidden with the effect it came with
}

TEST_F(TipsPopupTest, NeverTakesTheFocus) {
  auto* edit = new QLineEdit(parent.get());
  edit->show();
  parent->activateWindow();
  edit->setFocus();
  ASSERT_TRUE(WaitFor([&] { return edit->hasFocus(); }));
  ShowAndWait(QStringLiteral("提示"), Bytes(20), QStringLiteral("https://example.org"));
  QTest::mouseClick(Label(u"标签文本"), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !popup->isVisible(); }));
  // Neither the click on the text nor the hide moves the focus away from the line edit.
  EXPECT_TRUE(edit->hasFocus());
  EXPECT_EQ(QApplication::focusWidget(), edit);
}

// A text taller than the window shows its first lines and, on a click, all of it in a window
// where it can be scrolled, selected and copied.
TEST_F(TipsPopupTest, ALongTextShowsItsFirstLinesAndOpensWholeOnAClick) {
  QStringList lines;
  for (int i = 0; i < 200; ++i) lines << QStringLiteral("第%1行").arg(i);
  const QString text = lines.join(QStringLiteral("\r\n"));
  ShowAndWait(QStringLiteral("很多"), text);
  // 200 lines would reach far above the window, so the panel is cut to the window and keeps its
  // bottom at 670. Its shown text ends in a line counting all 200.
  EXPECT_GE(popup->y(), 0);
  EXPECT_EQ(popup->geometry().bottom() + 1, 670);
  EXPECT_TRUE(popup->text().startsWith(QStringLiteral("第0行\n第1行")));
  EXPECT_TRUE(popup->text().endsWith(QStringLiteral(">>> 点击查看全部（共 200 行）"))) << popup->text().right(40).toStdString();
  QLabel* label = Label(u"标签文本");
  // The click opens a separate window holding the whole text, with CRLF turned into LF.
  QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
  ASSERT_NE(popup->wholeTextWindow(), nullptr);
  EXPECT_TRUE(popup->wholeTextWindow()->isVisible());
  auto* edit = popup->wholeTextWindow()->findChild<QPlainTextEdit*>();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->toPlainText(), QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
  popup->wholeTextWindow()->close();

  ShowAndWait(QStringLiteral("少"), Bytes(20));
  // A short text leaves the text label without a tooltip.
  EXPECT_EQ(Label(u"标签文本")->toolTip(), QString());
}

// The popup stands above the balloon at the same corner rather than over it.
TEST_F(TipsPopupTest, ThePopupStandsAboveTheBalloon) {
  QWidget balloon(parent.get());
  balloon.setGeometry(700, 560, 280, 120);
  popup->StandAbove(&balloon);
  balloon.show();
  ShowAndWait(QStringLiteral("提示"), Bytes(20));
  // The balloon's top is at y 560, so the popup must end at or above it. Once the balloon hides,
  // the popup returns to its own corner at 670.
  EXPECT_LE(popup->geometry().bottom(), balloon.y());
  balloon.hide();
  QApplication::processEvents();
  EXPECT_EQ(popup->geometry().bottom() + 1, 670);
}

TEST_F(TipsPopupTest, TheUpdateHintFollowsAPopupOnlyWhenTheDrawIsTwenty) {
  popup->SetTimeScale(0, 0.001);
  popup->releasePageUrl = QStringLiteral("https://example.org/releases");
  int draws = 0;
  // Only the second draw returns 20; every other draw returns 7.
  popup->randomDraw = [&] { return ++draws == 2 ? 20 : 7; };
  QSignalSpy started(popup, &TipsPopup::popupStarted);

  ShowAndWait(QStringLiteral("一"), Bytes(4));
  ASSERT_TRUE(WaitFor([&] { return !popup->isVisible(); }));
  // 一 drew 7, so it hides without a hint following: popupStarted fired once.
  EXPECT_EQ(started.count(), 1);

  popup->SetTimeScale(0, 1);
  // 二 makes the second draw, 20, so a hint is due after it.
  ShowAndWait(QStringLiteral("二"), Bytes(4));
  // A popup that replaces it drops the hint: it was meant for the one replaced.
  ShowAndWait(QStringLiteral("三"), Bytes(4));
  popup->Hide();
  ASSERT_TRUE(WaitFor([&] { return !popup->isVisible(); }));
  QTest::qWait(20);
  EXPECT_FALSE(popup->isVisible());
  // Each of the three ordinary popups drew once, and the hint due after 二 never appeared.
  EXPECT_EQ(draws, 3);

  draws = 1;  // the next draw is 20
  ShowAndWait(QStringLiteral("四"), Bytes(4));
  EXPECT_EQ(popup->title(), QStringLiteral("四"));
  popup->Hide();
  // Hiding 四 brings up the hint popup in its place.
  ASSERT_TRUE(WaitFor([&] { return popup->title() == QStringLiteral("更新提示"); }));
  EXPECT_TRUE(popup->text().startsWith(QStringLiteral("由于本软件的更新换代比较频繁")));
  EXPECT_TRUE(popup->text().endsWith(QStringLiteral("\n\n >>> 点击进入查看更新")));
  EXPECT_EQ(draws, 2);  // the hint draws for no further hint
  QTest::mouseClick(Label(u"标签文本"), Qt::LeftButton);
  // Clicking the hint's text opens releasePageUrl through openUrl.
  EXPECT_EQ(opened, std::vector<QUrl>{QUrl(QStringLiteral("https://example.org/releases"))});
}

}  // namespace
}  // namespace velnor
