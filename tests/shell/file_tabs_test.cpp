// The option controls of the attribute, time, tag, content, path and append-text tabs: their
// couplings, the combo items the engine reads by index, and the buttons that set values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QTextEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/ini.h"
#include "shell/qt_text.h"
#include "shell/tabs/panel_tabs.h"
#include "shell/text_input_dialog.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using namespace Qt::StringLiterals;

// Fixture for one tab at a time: Build makes the tab's group box, Get finds its controls by object
// name, WithDialog and Enter drive the modal text dialogs some controls open, and Ini reads what
// those dialogs saved.
class FileTabs : public ::testing::Test {
 public:
  // Resetting box_ deletes the tab built before, so a test that calls Build again (as the text
  // type test does per case) must fetch its controls afresh after each Build.
  QGroupBox* Build(QGroupBox* (*build)(TabContext&)) {
    box_.reset(build(ctx_));
    return box_.get();
  }

  template <class W>
  W* Get(const QString& name) {
    W* w = box_->findChild<W*>(name);
    // Throwing stops the test with the missing name in the message, instead of going on to
    // dereference a null pointer.
    if (!w) throw std::runtime_error("no control " + name.toStdString());
    return w;
  }

  // Runs `trigger` and answers the modal dialog it opens with `answer`, which must close it.
  // False when no dialog opened.
  static bool WithDialog(const std::function<void()>& trigger,
                         const std::function<void(QDialog*)>& answer) {
    // Set only inside the timer slot, so it stays false when trigger returns without a modal
    // dialog ever becoming active.
    bool answered = false;
    QTimer poll;
    poll.setInterval(5);
    // The timer can only fire while an event loop runs, which here is the nested loop of the
    // dialog's exec inside trigger; answer must close the dialog or trigger never returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        // Stopped before answering, so the answer runs once even if closing the dialog lets more
        // timer events through.
        poll.stop();
        answered = true;
        answer(d);
      }
    });
    poll.start();
    trigger();
    // Nothing processes events between trigger returning and this stop, so a trigger that opened
    // no dialog never reaches the slot.
    poll.stop();
    return answered;
  }

  // Answers the text input dialog with `value`, or cancels it when `value` is null.
  static std::function<void(QDialog*)> Enter(const QString& value, QString* prompt = nullptr) {
    return [value, prompt](QDialog* d) {
      auto* input = qobject_cast<TextInputDialog*>(d);
      // A dialog of another type is rejected so that trigger can still return.
      if (!input) return d->reject();
      // The prompt is copied before deciding, so it is also recorded when the dialog is cancelled.
      if (prompt) *prompt = input->GetControls().prompt.toPlainText();
      // Only a null QString cancels; an empty but non-null string is entered as empty text.
      if (value.isNull()) return input->reject();
      input->GetControls().edit.setPlainText(value);
      input->accept();
    };
  }

  // The text the dialog was opened with.
  static QString Shown(QDialog* d) {
    // Reads the edit before Enter replaces it, so callers call this first to see the text the
    // dialog was opened with.
    return qobject_cast<TextInputDialog*>(d)->GetControls().edit.toPlainText();
  }

  std::string Ini(const char* section, const char* key) {
    // The "unset" default tells a key absent from the settings file apart from one saved with an
    // empty value.
    return ReadIniValue(SettingsFilePath(t_.ws.configFolder), section, key, "unset");
  }

  // Declaration order matters: ctx_ is built from t_.ws, and box_, destroyed first, goes before
  // the context and workspace its widgets may use.
  test::TestWorkspace t_;
  TabContext ctx_{t_.ws};
  std::unique_ptr<QGroupBox> box_;
};

// --- Tab 8: times ---------------------------------------------------------------------------

TEST_F(FileTabs, ReadComputerTimeSetsDateAndClockButLeavesMilliseconds) {
  Build(BuildTimeTab);
  for (const QString& kind : {u"创建"_s, u"访问"_s, u"修改"_s}) {
    auto* date = Get<QDateEdit>(u"日期框"_s + kind + u"时间_日期"_s);
    auto* hour = Get<QLineEdit>(u"编辑框"_s + kind + u"时间_小时"_s);
    auto* minute = Get<QLineEdit>(u"编辑框"_s + kind + u"时间_分钟"_s);
    auto* second = Get<QLineEdit>(u"编辑框"_s + kind + u"时间_秒"_s);
    auto* ms = Get<QLineEdit>(u"编辑框"_s + kind + u"时间_毫秒"_s);
    // A fixed past date ensures a date left untouched would fail the lower bound below.
    date->setDate(QDate(2001, 2, 3));
    // Milliseconds are seeded so the last check can show the link leaves them as they were.
    ms->setText(u"123"_s);
    const QDateTime before = QDateTime::currentDateTime();
    // Emitting the signal runs the connected slot at once, as a click on the link would.
    emit Get<QLabel>(u"读电脑时间_"_s + kind + u"时间"_s)->linkActivated(u"#"_s);
    const QDateTime after = QDateTime::currentDateTime();

    const QDateTime set(
        date->date(), QTime(hour->text().toInt(), minute->text().toInt(), second->text().toInt()));
    // The controls hold whole seconds, so the lower bound drops before's milliseconds: a start at
    // 10:00:05.700 becomes 10:00:05.000, which a read of 10:00:05 still meets.
    EXPECT_GE(set, before.addMSecs(-before.time().msec())) << kind.toStdString();
    EXPECT_LE(set, after) << kind.toStdString();
    EXPECT_EQ(ms->text(), u"123"_s);
  }
}

// Each of the six controls of a time block names the block's tick box in its previewWhenTicked
// property.
TEST_F(FileTabs, TimeBlockControlsPreviewOnlyWhileTheirBlockIsTicked) {
  Build(BuildTimeTab);
  for (const QString& kind : {u"创建"_s, u"访问"_s, u"修改"_s}) {
    const QString block = u"选择框修改"_s + kind + u"时间"_s;
    for (const QString& name :
         {u"日期框"_s + kind + u"时间_日期"_s, u"选择框"_s + kind + u"时间_不改日期"_s,
          u"编辑框"_s + kind + u"时间_小时"_s, u"编辑框"_s + kind + u"时间_分钟"_s,
          u"编辑框"_s + kind + u"时间_秒"_s, u"编辑框"_s + kind + u"时间_毫秒"_s})
      EXPECT_EQ(Get<QWidget>(name)->property("previewWhenTicked").toString(), block)
          << name.toStdString();
    // The block's own box always starts a preview.
    EXPECT_FALSE(Get<QWidget>(block)->property("previewWhenTicked").isValid());
  }
}

TEST_F(FileTabs, KeepDateGreysTheDateAndRightClickSwitchesItsStyle) {
  Build(BuildTimeTab);
  auto* date = Get<QDateEdit>(u"日期框访问时间_日期"_s);
  auto* keep = Get<QCheckBox>(u"选择框访问时间_不改日期"_s);
  EXPECT_TRUE(date->isEnabled());
  keep->click();
  EXPECT_FALSE(date->isEnabled());
  EXPECT_TRUE(Get<QDateEdit>(u"日期框创建时间_日期"_s)->isEnabled());  // other blocks stay
  keep->click();
  EXPECT_TRUE(date->isEnabled());

  // The starting style is read rather than assumed, so the test holds whichever way the tab sets
  // it up.
  const bool popup = date->calendarPopup();
  QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5),
                               date->mapToGlobal(QPoint(5, 5)));
  // Each context menu event flips calendarPopup, so two events bring it back to where it began.
  QApplication::sendEvent(date, &rightClick);
  EXPECT_EQ(date->calendarPopup(), !popup);
  QApplication::sendEvent(date, &rightClick);
  EXPECT_EQ(date->calendarPopup(), popup);
}

// --- Tab 9: tags ----------------------------------------------------------------------------

TEST_F(FileTabs, Id3v1GreysTheFieldsItLacks) {
  Build(BuildTagTab);
  Get<QRadioButton>(u"单选框版本1"_s)->click();
  // Fields 1 to 13 each have three controls; under version 1, only the numbers in lacking are
  // disabled.
  for (int n = 1; n <= 13; ++n) {
    const bool lacking = n == 3 || n == 4 || n == 8 || n == 11 || n == 12 || n == 13;
    for (const QString& stem : {u"超级按钮标签"_s, u"选择框标签"_s, u"编辑框标签"_s})
      EXPECT_EQ(Get<QWidget>(stem + QString::number(n))->isEnabled(), !lacking)
          << stem.toStdString() << n;
  }
  Get<QRadioButton>(u"单选框版本2"_s)->click();
  // Choosing version 2 re-enables every one of the 39 controls greyed above.
  for (int n = 1; n <= 13; ++n)
    for (const QString& stem : {u"超级按钮标签"_s, u"选择框标签"_s, u"编辑框标签"_s})
      EXPECT_TRUE(Get<QWidget>(stem + QString::number(n))->isEnabled()) << stem.toStdString() << n;
}

TEST_F(FileTabs, OperationRadiosAndPagesFollowEachOther) {
  Build(BuildTagTab);
  auto* pages = Get<QTabWidget>(u"选择夹标签"_s);
  const QString radios[] = {u"单选框标签读出"_s, u"单选框标签写入"_s, u"单选框标签转换"_s,
                            u"单选框标签复制"_s};
  // The shuffled order makes each click move to a different page, so a radio that failed to switch
  // pages would show.
  for (int i : {2, 0, 3, 1}) {
    Get<QRadioButton>(radios[i])->click();
    EXPECT_EQ(pages->currentIndex(), i);
  }
  // Checks the other direction: choosing a page checks its radio and unchecks the previous one.
  pages->setCurrentIndex(2);
  EXPECT_TRUE(Get<QRadioButton>(radios[2])->isChecked());
  EXPECT_FALSE(Get<QRadioButton>(radios[1])->isChecked());
  // The version radios are a group of their own.
  Get<QRadioButton>(u"单选框版本1"_s)->click();
  // The operation radio chosen through the page stays checked after a version radio is clicked.
  EXPECT_TRUE(Get<QRadioButton>(radios[2])->isChecked());
}

TEST_F(FileTabs, TokenButtonsAppendTheTokensTheReadExpressionUses) {
  Build(BuildTagTab);
  auto* expression = Get<QLineEdit>(u"编辑框标签读出表达式"_s);
  const QString tokens[] = {u"#1"_s, u"#2"_s, u"#3"_s,  u"#4"_s,  u"#5"_s,  u"#6"_s, u"#7"_s,
                            u"#8"_s, u"#9"_s, u"#00"_s, u"#01"_s, u"#02"_s, u"#03"_s};
  for (int n = 1; n <= 13; ++n) {
    // The text is reset before each button, so the check sees exactly one appended token: button
    // 10, for instance, should leave "a - #00".
    expression->setText(u"a - "_s);
    Get<QPushButton>(u"超级按钮标签"_s + QString::number(n))->click();
    EXPECT_EQ(expression->text(), u"a - "_s + tokens[n - 1]) << n;
  }
}

TEST_F(FileTabs, TagHelpControlsShowTheirNotices) {
  Build(BuildTagTab);
  auto* interchange = Get<QCheckBox>(u"选择框交换标签版本"_s);
  // The two clicks together give one notice, since only ticking shows a tip.
  interchange->click();  // ticked: the tip
  interchange->click();  // unticked: nothing
  Get<QPushButton>(u"按钮1"_s)->click();
  emit Get<QLabel>(u"超级链接框标签复制"_s)->linkActivated(u"#"_s);
  // Taken returns the notices in the order they were raised: the interchange tip, the write notice
  // from 按钮1, then the copy link's popup.
  const auto notices = t_.notices.Taken();
  ASSERT_EQ(notices.size(), 3u);
  EXPECT_EQ(notices[0].kind, "balloon");
  EXPECT_EQ(notices[0].title, "Velnor小贴士");
  EXPECT_EQ(notices[1].title, "标签写入");
  EXPECT_EQ(notices[2].kind, "popup");
  EXPECT_EQ(notices[2].title, "Velnor小贴士");
  // The popup text is the hidden edit's text with each LF turned into CRLF, three line breaks in
  // all.
  EXPECT_EQ(ToQ(notices[2].text).count(u"\r\n"_s), 3);
  EXPECT_EQ(
      ToQ(notices[2].text),
      Get<QPlainTextEdit>(u"编辑框标签复制提示信息"_s)->toPlainText().replace(u"\n"_s, u"\r\n"_s));
}

// Fixture that clicks the lyrics tick box at a chosen spot and reports whether that opened a
// dialog; answer decides how the dialog is closed.
class LyricsBox : public FileTabs {
 protected:
  // A left press on the ticked lyrics box, on its square or on its caption.
  bool Press(bool onSquare) {
    auto* box = Get<QCheckBox>(u"选择框标签8"_s);
    QStyleOptionButton option;
    option.initFrom(box);
    option.text = box->text();
    // The indicator rect comes from the box's style, so the press lands on the square whatever the
    // platform style.
    const QRect square = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    // A caption press lands 8 pixels right of the square, on the same row.
    const QPoint at = onSquare ? square.center() : QPoint(square.right() + 8, square.center().y());
    QMouseEvent press(QEvent::MouseButtonPress, at, box->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, box->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // Press and release are sent straight to the box inside trigger, so a dialog opened by the
    // release runs its exec within WithDialog.
    return WithDialog(
        [&] {
          QApplication::sendEvent(box, &press);
          QApplication::sendEvent(box, &release);
        },
        answer);
  }
  // By default any dialog opened is rejected, so an unexpected editor does not block the test.
  std::function<void(QDialog*)> answer = [](QDialog* d) { d->reject(); };
};

TEST_F(LyricsBox, CaptionOfTheTickedBoxOpensTheEditorWhichWritesBackWithLineEnds) {
  Build(BuildTagTab);
  auto* box = Get<QCheckBox>(u"选择框标签8"_s);
  auto* lyrics = Get<QLineEdit>(u"编辑框标签8"_s);
  // The box is never shown, so it is sized to its hint to give the caption room for the press at
  // square.right() + 8.
  box->resize(box->sizeHint());
  lyrics->setText(u"one\r\ntwo"_s);
  // On an unticked box a caption press only ticks it, so no dialog opens and Press returns false.
  EXPECT_FALSE(Press(false)) << "unticked: a press ticks, no editor";
  ASSERT_TRUE(box->isChecked());

  QString shown;
  // From here on the editor is answered by filling it in and clicking OK; shown records the text
  // it opened with.
  answer = [&](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), u"编辑“歌词”标签信息"_s);
    auto* edit = d->findChild<QPlainTextEdit*>(u"编辑框歌词"_s);
    shown = edit->toPlainText();
    edit->setPlainText(u"la\nla"_s);
    d->findChild<QPushButton*>(u"按钮确定"_s)->click();
  };
  EXPECT_TRUE(Press(false));
  // The stored CRLF is shown as LF in the editor, and the LF typed there is saved back as CRLF.
  EXPECT_EQ(shown, u"one\ntwo"_s);
  EXPECT_EQ(lyrics->text(), u"la\r\nla"_s);
  EXPECT_TRUE(box->isChecked());

  // Cancel discards the typed text, so the stored lyrics stay as last confirmed.
  answer = [](QDialog* d) {
    d->findChild<QPlainTextEdit*>(u"编辑框歌词"_s)->setPlainText(u"lost"_s);
    d->findChild<QPushButton*>(u"按钮取消"_s)->click();
  };
  EXPECT_TRUE(Press(false));
  EXPECT_EQ(lyrics->text(), u"la\r\nla"_s);

  // The square still unticks, so a lyrics write can be taken back with the mouse.
  EXPECT_FALSE(Press(true));
  EXPECT_FALSE(box->isChecked());
}

// The engine reads these combos by index, so each case pins the item count and the text at one
// index.
TEST_F(FileTabs, ConvertPageItemsAreTheConvertTabsByIndex) {
  Build(BuildTagTab);
  const struct {
    const char16_t* name;
    int count;
    int index;
    const char16_t* item;
  } cases[] = {
      {u"组合框数字到汉字1", 5, 4, u"数字到金额繁体模式"},
      {u"组合框字母大小写1", 3, 1, u"字母到大写"},
      {u"组合框汉字大小写1", 3, 2, u"繁体到简体"},
      {u"组合框内码转换1", 12, 7, u"UNICODE网路转ANSI"},
      {u"组合框内码转换1", 12, 11, u"修复乱码文件名"},
  };
  for (const auto& c : cases) {
    auto* combo = Get<QComboBox>(QString::fromUtf16(c.name));
    EXPECT_EQ(combo->count(), c.count);
    EXPECT_EQ(combo->itemText(c.index), QString::fromUtf16(c.item));
  }
}

// --- Tab 11: content ------------------------------------------------------------------------

TEST_F(FileTabs, TitleModeGreysTheLineOptions) {
  Build(BuildContentTab);
  auto* line = Get<QLineEdit>(u"编辑框行数"_s);
  auto* skip = Get<QCheckBox>(u"选择框空则取下一行"_s);
  EXPECT_TRUE(line->isEnabled());
  // Choosing the title mode disables both the line number edit and the skip-empty box; choosing
  // line text enables both again.
  Get<QRadioButton>(u"单选框其他网页标题"_s)->click();
  EXPECT_FALSE(line->isEnabled());
  EXPECT_FALSE(skip->isEnabled());
  Get<QRadioButton>(u"单选框其他行文本"_s)->click();
  EXPECT_TRUE(line->isEnabled());
  EXPECT_TRUE(skip->isEnabled());
}

// Both the content tab's button and the append-text tab's link edit their own type list in the
// settings file, starting from the list in force, and write only what is confirmed.
TEST_F(FileTabs, TextTypesAreEditedInTheSettingsFile) {
  struct Case {
    QGroupBox* (*build)(TabContext&);
    const char* section;
    std::function<void(FileTabs&)> trigger;
  };
  // Both cases edit the same 文本类型 key, each in its own section of the settings file.
  const Case cases[] = {
      {BuildContentTab, "内容更名",
       [](FileTabs& f) { f.Get<QPushButton>(u"按钮指定文本文件类型"_s)->click(); }},
      {BuildAppendTextTab, "追加文本",
       [](FileTabs& f) { emit f.Get<QLabel>(u"超级链接框追加文本"_s)->linkActivated(u"#"_s); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    // Each case builds its own tab, replacing the previous one.
    Build(c.build);
    QString shown, title, prompt;
    EXPECT_TRUE(WithDialog([&] { c.trigger(*this); },
                           [&](QDialog* d) {
                             shown = Shown(d);
                             title = d->windowTitle();
                             // Cancelling the first dialog leaves the key unset; the dialog still
                             // opened with the default list txt.
                             Enter(QString(), &prompt)(d);
                           }));
    EXPECT_EQ(shown, u"txt"_s);
    EXPECT_EQ(title, u"指定文件类型"_s);
    EXPECT_EQ(prompt, u"请给出文本文件的类型，各类型（后缀）之间以半角逗号【,】分隔。"_s);
    EXPECT_EQ(Ini(c.section, "文本类型"), "unset");
    // A line break in the list becomes a separator.
    EXPECT_TRUE(WithDialog([&] { c.trigger(*this); }, Enter(u"txt\nhtm,html"_s)));
    EXPECT_EQ(Ini(c.section, "文本类型"), "txt,htm,html");
    EXPECT_TRUE(WithDialog([&] { c.trigger(*this); },
                           [&](QDialog* d) {
                             shown = Shown(d);
                             Enter(u"log"_s)(d);
                           }));
    // The third dialog opens with the saved list, not the default, and confirming replaces it
    // outright.
    EXPECT_EQ(shown, u"txt,htm,html"_s);
    EXPECT_EQ(Ini(c.section, "文本类型"), "log");
  }
}

// --- Tab 13: path ---------------------------------------------------------------------------

TEST_F(FileTabs, PathOperationsByIndexAndTipWithThisPlatformsSeparator) {
  Build(BuildPathTab);
  auto* operation = Get<QComboBox>(u"组合框目录操作"_s);
  // Operations are read by index: 0 moves, 1 copies, 2 creates a link.
  ASSERT_EQ(operation->count(), 3);
  EXPECT_EQ(operation->itemText(0), u"移动文件"_s);
  EXPECT_EQ(operation->itemText(1), u"复制文件"_s);
  EXPECT_EQ(operation->itemText(2), u"创建链接"_s);

  emit Get<QLabel>(u"帮助之路径"_s)->linkActivated(u"#"_s);
  const auto notices = t_.notices.Taken();
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].kind, "popup");
  EXPECT_EQ(notices[0].title, "Velnor小贴士 - 路径板块");
  // The tip shows the path pattern with a forward slash, has no backslash anywhere, and holds
  // exactly two line breaks.
  EXPECT_NE(notices[0].text.find("[父目录]/[主名]"), std::string::npos);
  EXPECT_EQ(notices[0].text.find('\\'), std::string::npos);
  EXPECT_EQ(std::count(notices[0].text.begin(), notices[0].text.end(), '\n'), 2);
}

// --- Tab 14: append text --------------------------------------------------------------------

TEST_F(FileTabs, PositionItemsAskForTheNumberTheyCarry) {
  Build(BuildAppendTextTab);
  auto* position = Get<QComboBox>(u"组合框文本追加位置"_s);
  const QString items[] = {u"头部"_s,       u"尾部"_s,           u"指定行开头"_s,
                           u"指定行结尾"_s, u"指定位置(字节)"_s, u"指定位置(字符)"_s};
  ASSERT_EQ(position->count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(position->itemText(i), items[i]);
  // This hidden explanation text becomes the start of the byte and character prompts, its CRLF
  // shown as LF.
  Get<QPlainTextEdit>(u"编辑框字节字符"_s)
      ->setPlainText(u"字节和字符的区别。\r\n一个全角字符等于 2 字节"_s);

  auto pick = [&](int item, const QString& answer, QString* prompt = nullptr) {
    // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's choice
    // would emit it.
    position->setCurrentIndex(item);
    return WithDialog([&] { emit position->activated(item); }, Enter(answer, prompt));
  };
  // Items 0 and 1 carry no number, so choosing them opens no dialog and WithDialog returns false.
  EXPECT_FALSE(pick(0, u"1"_s));  // head and tail carry no number
  EXPECT_FALSE(pick(1, u"1"_s));
  QString prompt;
  EXPECT_TRUE(pick(2, u"3"_s, &prompt));
  EXPECT_EQ(prompt, u"请输入行号："_s);
  EXPECT_TRUE(pick(4, u"7"_s, &prompt));
  EXPECT_EQ(prompt, u"字节和字符的区别。\n一个全角字符等于 2 字节\n\n请输入字节位置："_s);
  EXPECT_TRUE(pick(5, u"9"_s, &prompt));
  EXPECT_TRUE(prompt.endsWith(u"\n\n请输入字符位置："_s));
  // Cancelling keeps the value item 5 held before, 9.
  EXPECT_TRUE(pick(5, QString()));  // cancelled: keeps 9
  // A leading-zero answer is stored as a plain number: "0012" becomes "12".
  EXPECT_TRUE(pick(3, u"0012"_s));

  const QString expected[] = {u"3"_s, u"12"_s, u"7"_s, u"9"_s};
  for (int item = 2; item <= 5; ++item) {
    auto* value = Get<QLineEdit>(u"组合框文本追加位置_项值"_s + QString::number(item));
    // Each number lives in a hidden edit named after its item index.
    EXPECT_FALSE(value->isVisibleTo(box_.get()));
    EXPECT_EQ(value->text(), expected[item - 2]) << item;
  }
}

TEST_F(FileTabs, AppendedTextIsEditedWithLineEndsAndEmptyingGreysIt) {
  Build(BuildAppendTextTab);
  auto* text = Get<QLineEdit>(u"编辑框追加的文本"_s);
  auto* edit = Get<QPushButton>(u"按钮编辑追加文本"_s);
  text->setText(u"a\r\nb"_s);
  QString shown;
  EXPECT_TRUE(WithDialog([&] { edit->click(); },
                         [&](QDialog* d) {
                           EXPECT_EQ(d->windowTitle(), u"编辑"_s);
                           shown = Shown(d);
                           Enter(u"x\ny"_s)(d);
                         }));
  // The editor shows the stored CRLF as LF, and "x\ny" is saved back as "x\r\ny".
  EXPECT_EQ(shown, u"a\nb"_s);
  EXPECT_EQ(text->text(), u"x\r\ny"_s);
  // Cancelling the editor leaves the text as it was.
  EXPECT_TRUE(WithDialog([&] { edit->click(); }, Enter(QString())));
  EXPECT_EQ(text->text(), u"x\r\ny"_s);

  // Ticking the clear box disables the position combo, the text and its edit button; unticking
  // enables all three again.
  Get<QCheckBox>(u"选择框清空内容"_s)->click();
  for (const QString& name :
       {u"组合框文本追加位置"_s, u"编辑框追加的文本"_s, u"按钮编辑追加文本"_s})
    EXPECT_FALSE(Get<QWidget>(name)->isEnabled()) << name.toStdString();
  Get<QCheckBox>(u"选择框清空内容"_s)->click();
  for (const QString& name :
       {u"组合框文本追加位置"_s, u"编辑框追加的文本"_s, u"按钮编辑追加文本"_s})
    EXPECT_TRUE(Get<QWidget>(name)->isEnabled()) << name.toStdString();
}

}  // namespace
}  // namespace velnor
