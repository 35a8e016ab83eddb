// The text input dialog: how it closes and what it hands back, its keys and integer input, the
// prompt's estimated height, and reading and saving files through replaced file questions.
#include "shell/text_input_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

#include "shell/qt_text.h"
#include "support/test_support.h"

namespace velnor {
namespace {

using namespace Qt::StringLiterals;

// Each test drives one real TextInputDialog whose file questions, operation question and
// information boxes are replaced by recording lambdas. A five-second guard timer rejects a dialog
// that a test leaves open.
class TextInputDialogTest : public ::testing::Test {
 protected:
  TextInputDialogTest() {
    // Returns the save path or the open path by the `save` flag, and records each question's title
    // so that the order of questions can be checked.
    dialog_.askFile = [this](QWidget*, const QString& title, bool save) {
      asked_.push_back(title);
      return save ? savePath_ : openPath_;
    };
    // operation_ as nullopt acts as a cancelled operation question.
    dialog_.askOperation = [this](QWidget*, const QString& title,
                                  const QString&) -> std::optional<QString> {
      asked_.push_back(title);
      return operation_;
    };
    dialog_.inform = [this](QWidget*, const QString& text) { informed_.push_back(text); };
    // A dialog a test forgot to close must not hang the run.
    guard_.setSingleShot(true);
    // With dialog_ as the context, the guard's handler runs on the dialog's thread and is dropped
    // along with the dialog.
    QObject::connect(&guard_, &QTimer::timeout, &dialog_, [this] {
      ADD_FAILURE() << "the dialog was left open";
      dialog_.reject();
    });
  }

  // Shows the dialog and runs `act` on it once it is open; `act` must close it.
  bool Run(const std::function<void()>& act, const std::string& text = {},
           std::optional<std::string> prompt = std::nullopt,
           int inputMode = TextInputDialog::kAnyText, int fileMode = TextInputDialog::kReadText) {
    // A zero timer queues `act`, so it runs inside Show's wait once the dialog is open. Show
    // returns only after `act` closes it.
    QTimer::singleShot(0, &dialog_, act);
    guard_.start(5000);
    // Show's result is whether the text was confirmed, and GetText then gives the text.
    const bool confirmed =
        dialog_.Show(text, prompt, std::nullopt, inputMode, true, nullptr, true, fileMode);
    guard_.stop();
    return confirmed;
  }

  QPlainTextEdit* Edit() { return dialog_.findChild<QPlainTextEdit*>(u"编辑框输入区"_s); }
  QPushButton* Button(const QString& name) { return dialog_.findChild<QPushButton*>(name); }
  QString Box() { return Edit()->toPlainText(); }

  TextInputDialog dialog_;
  QTimer guard_;
  test::TempDir dir_;
  QString openPath_, savePath_;
  std::optional<QString> operation_;
  std::vector<QString> asked_, informed_;
};

TEST_F(TextInputDialogTest, OnlyConfirmingHandsBackTheText) {
  struct Case {
    const char* how;
    std::function<void(TextInputDialog&)> close;
    bool confirmed;
  };
  const Case cases[] = {
      {"cancel button",
       [](TextInputDialog& d) { d.findChild<QPushButton*>(u"按钮取消"_s)->click(); }, false},
      {"close box", [](TextInputDialog& d) { d.close(); }, false},
      {"Escape",
       [](TextInputDialog& d) { QTest::keyClick(d.findChild<QPlainTextEdit*>(), Qt::Key_Escape); },
       false},
      {"confirm button",
       [](TextInputDialog& d) { d.findChild<QPushButton*>(u"按钮确认"_s)->click(); }, true},
  };
  // The four ways out are tried in turn. Only the confirm button hands back the text; the others
  // leave GetText empty.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    QString shown;
    const bool confirmed = Run(
        [&] {
          shown = Box();
          QTest::keyClicks(Edit(), u"typed"_s);
          c.close(dialog_);
        },
        "第一行\r\n");
    EXPECT_EQ(shown, u"第一行\n"_s);
    EXPECT_EQ(confirmed, c.confirmed);
    EXPECT_EQ(dialog_.GetText(), c.confirmed ? "第一行\r\ntyped" : "");
    EXPECT_FALSE(dialog_.isVisible());
  }
}

// Return and the keypad Enter both break the line. Ctrl+A followed by "x" replaces everything, so
// the confirmed text is "x", a line break and "y".
TEST_F(TextInputDialogTest, CtrlEnterConfirmsAndEnterBreaksTheLine) {
  EXPECT_TRUE(Run([&] {
    QTest::keyClicks(Edit(), u"ab"_s);
    QTest::keyClick(Edit(), Qt::Key_Return);
    QTest::keyClicks(Edit(), u"c"_s);
    QTest::keyClick(Edit(), Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClick(Edit(), Qt::Key_A, Qt::ControlModifier);  // selects all
    QTest::keyClicks(Edit(), u"x"_s);
    QTest::keyClick(Edit(), Qt::Key_Return);
    QTest::keyClicks(Edit(), u"y"_s);
    QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier);
  }));
  EXPECT_EQ(dialog_.GetText(), "x\r\ny");
  // Ctrl together with another modifier is no shortcut.
  EXPECT_FALSE(Run([&] {
    // Ctrl with Shift neither confirms nor closes the dialog, so the dialog is still showing.
    QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(dialog_.isVisible());
    dialog_.reject();
  }));
}

TEST_F(TextInputDialogTest, IntegerModeTakesOnlyAWholeNumber) {
  EXPECT_TRUE(Run(
      [&] {
        // In integer mode, "1a2-b3 " keeps only "123": letters, the space and a minus not at the
        // front are refused.
        QTest::keyClicks(Edit(), u"1a2-b3 "_s);
        QTest::keyClick(Edit(), Qt::Key_Return);
        QTest::keyClick(Edit(), Qt::Key_Home);
        // At Home a minus is taken at the front, and a second minus is refused.
        QTest::keyClicks(Edit(), u"-"_s);
        QTest::keyClicks(Edit(), u"-"_s);
        QApplication::clipboard()->setText(u"x9"_s);
        // "x9" is pasted just after the minus. It holds a non-digit, so the whole paste is refused
        // and no 9 lands. "45" at the end lands, giving -12345.
        Edit()->paste();
        QApplication::clipboard()->setText(u"45"_s);
        QTest::keyClick(Edit(), Qt::Key_End);
        Edit()->paste();
        QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier);
      },
      "", std::nullopt, TextInputDialog::kIntegerText));
  EXPECT_EQ(dialog_.GetText(), "-12345");
  // The same keys in the ordinary mode all land.
  EXPECT_TRUE(Run([&] {
    QTest::keyClicks(Edit(), u"1a-"_s);
    QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier);
  }));
  EXPECT_EQ(dialog_.GetText(), "1a-");
}

TEST_F(TextInputDialogTest, PromptHeightIsEstimatedFromItsBytes) {
  const std::string line20 = "一二三四五六七八九十";  // 20 bytes
  struct Case {
    std::string prompt;
    int width, height;
  };
  // Each line takes 6 units per byte and fills as many widths as needed, rounded up, with at least
  // one. Each of those lines adds 12. For example, 78 bytes take 468 > 466, so two lines make 24,
  // and 250 bytes take 1500, so four lines make 48.
  const Case cases[] = {
      {line20 + "\r\n" + line20 + "\r\n" + line20, 466, 36},
      {std::string(100, 'a'), 466, 24},
      {std::string(77, 'a'), 466, 12},   // 462 fits
      {std::string(78, 'a'), 466, 24},   // 468 does not
      {std::string(250, 'a'), 466, 48},  // 1500 needs four widths
      {"a\r\n\r\nb", 466, 36},           // an empty line still takes a line
  };
  for (const Case& c : cases)
    EXPECT_EQ(TextInputDialog::PromptHeight(c.prompt, c.width), c.height) << c.prompt;
}

TEST_F(TextInputDialogTest, LayoutFollowsTheWidthAndThePrompt) {
  const std::string line20 = "一二三四五六七八九十";
  auto* prompt = dialog_.findChild<QTextEdit*>(u"编辑框提示"_s);
  auto* strip = dialog_.findChild<QFrame*>(u"外形框按钮容器"_s);
  auto check = [&](int promptHeight) {
    // The content is 10 narrower than the dialog. The edit and the button strip share that width,
    // the strip sits at the bottom, and the edit ends just above it.
    const int width = dialog_.width() - 10;
    EXPECT_EQ(Edit()->width(), width);
    EXPECT_EQ(strip->width(), width);
    EXPECT_EQ(strip->geometry().bottom(), dialog_.height() - 1);
    EXPECT_EQ(Edit()->geometry().bottom() + 1, strip->y());
    auto* cancel = Button(u"按钮取消"_s);
    auto* confirm = Button(u"按钮确认"_s);
    EXPECT_EQ(cancel->geometry().right(), width - 1);
    // The cancel button is right-aligned, with the confirm button 5 to its left.
    EXPECT_EQ(confirm->geometry().right() + 1 + 5, cancel->x());
    if (promptHeight == 0) {
      EXPECT_FALSE(prompt->isVisible());
      // With no prompt the prompt box hides and the edit starts at 7. Otherwise the edit starts 7
      // below the prompt.
      EXPECT_EQ(Edit()->y(), 7);
    } else {
      EXPECT_TRUE(prompt->isVisible());
      EXPECT_EQ(prompt->width(), width);
      EXPECT_EQ(prompt->height(), promptHeight);
      EXPECT_EQ(Edit()->y(), prompt->geometry().bottom() + 1 + 7);
    }
  };
  EXPECT_FALSE(Run(
      [&] {
        ASSERT_EQ(dialog_.width() - 10, 466);
        check(36);
        // At 390 wide each 20-byte line (120) still fits, so the height stays three lines.
        dialog_.resize(400, 300);  // 390 wide: the lines still fit
        check(36);
        // Refresh with no text keeps the box as it is. The new 600-wide prompt takes two lines at
        // 390, and just one at 610.
        EXPECT_TRUE(dialog_.Refresh(std::nullopt, std::string(100, 'a')));
        check(24);
        dialog_.resize(620, 400);  // 610 wide: one line
        check(12);
        dialog_.reject();
      },
      "", line20 + "\r\n" + line20 + "\r\n" + line20));
  EXPECT_FALSE(Run(
      [&] {
        check(0);
        dialog_.reject();
      },
      "", ""));
  // Not given: the default prompt and title.
  EXPECT_FALSE(Run([&] {
    EXPECT_EQ(prompt->toPlainText(),
              u"请输入文本，或读入文本，编辑完毕后请按下 Ctrl + 回车键返回："_s);
    EXPECT_EQ(dialog_.windowTitle(), u"输入"_s);
    dialog_.reject();
  }));
}

TEST_F(TextInputDialogTest, FileNameModePutsThePathInTheBoxAndCannotSave) {
  const std::string file = dir_.File("名单.txt", "x");
  openPath_ = ToQ(file);
  savePath_ = ToQ(dir_.path() + "/saved.txt");
  EXPECT_TRUE(Run(
      [&] {
        EXPECT_EQ(Button(u"按钮打开文件"_s)->text(), u"选择文件(&0)"_s);
        EXPECT_FALSE(Button(u"按钮另存文件"_s)->isVisible());
        // In file name mode Ctrl+S does nothing, since only one question is recorded. Ctrl+O asks
        // for a file and puts its path in place of "old".
        QTest::keyClick(Edit(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(Edit(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier);
      },
      "old", std::nullopt, TextInputDialog::kAnyText, TextInputDialog::kFileName));
  EXPECT_EQ(dialog_.GetText(), file);
  EXPECT_EQ(asked_, std::vector<QString>{u"选择文件名："_s});
  EXPECT_TRUE(informed_.empty());

  // Back in read-text mode the save button is there again.
  EXPECT_FALSE(Run([&] {
    EXPECT_EQ(Button(u"按钮打开文件"_s)->text(), u"打开文本文件(&0)"_s);
    EXPECT_TRUE(Button(u"按钮另存文件"_s)->isVisible());
    dialog_.reject();
  }));
}

TEST_F(TextInputDialogTest, ReadTextGoesWhereTheOperationSays) {
  openPath_ = ToQ(dir_.File("read.txt", "新\r\n行"));  // in the program's own encoding
  struct Case {
    std::optional<QString> operation;
    QString box;  // "" for the clipboard cases: the box keeps its text
    bool clipboard;
  };
  // The selection covers "23" in "0123456". Operation 0 replaces the selection, and text that is
  // no number counts as 0. Operation 1 replaces everything and 2 appends. Operations 3 and 7 only
  // copy the file text to the clipboard, and a cancel changes nothing.
  const Case cases[] = {
      {u"0"_s, u"01新\n行456"_s, false},    // over the selection
      {u"abc"_s, u"01新\n行456"_s, false},  // not a number: as 0
      {u"1"_s, u"新\n行"_s, false},        {u"2"_s, u"0123456新\n行"_s, false},
      {u"3"_s, u"0123456"_s, true},        {u"7"_s, u"0123456"_s, true},
      {std::nullopt, u"0123456"_s, false},  // cancelled
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.operation.value_or(u"cancel"_s).toStdString());
    operation_ = c.operation;
    QApplication::clipboard()->setText(u"before"_s);
    EXPECT_FALSE(Run(
        [&] {
          QTextCursor cursor = Edit()->textCursor();
          cursor.setPosition(2);
          cursor.setPosition(4, QTextCursor::KeepAnchor);
          Edit()->setTextCursor(cursor);
          Button(u"按钮打开文件"_s)->click();
          EXPECT_EQ(Box(), c.box);
          dialog_.reject();
        },
        "0123456"));
    EXPECT_EQ(QApplication::clipboard()->text(), c.clipboard ? u"新\n行"_s : u"before"_s);
  }
  // The file question comes first and the operation question second.
  EXPECT_EQ(asked_.front(), u"读入文本："_s);
  EXPECT_EQ(asked_.at(1), u"选择操作方式"_s);

  // A caret with no selection takes the text where it stands; UTF-8 files read as UTF-8.
  openPath_ = ToQ(dir_.File("utf8.txt", "\xEF\xBB\xBF\xE4\xB8\xAD"));
  operation_ = u"0"_s;
  EXPECT_TRUE(Run(
      [&] {
        // With the caret at Home and nothing selected, operation 0 inserts the file text before
        // "ab".
        QTest::keyClick(Edit(), Qt::Key_Home);
        QTest::keyClick(Edit(), Qt::Key_O, Qt::ControlModifier);
        QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier);
      },
      "ab"));
  EXPECT_EQ(dialog_.GetText(), "中ab");

  // Only the first byte-order mark marks the encoding: a second one is text and stays.
  openPath_ = ToQ(dir_.File("two-marks.txt", "\xEF\xBB\xBF\xEF\xBB\xBF\xE4\xB8\xAD"));
  operation_ = u"1"_s;
  EXPECT_TRUE(Run(
      [&] {
        Button(u"按钮打开文件"_s)->click();
        Button(u"按钮确认"_s)->click();
      },
      "x"));
  EXPECT_EQ(ToQ(dialog_.GetText()), QString(QChar(0xFEFF)) + u"中"_s);

  // A file that cannot be read gives an empty text.
  openPath_ = ToQ(dir_.path() + "/missing.txt");
  operation_ = u"1"_s;
  EXPECT_TRUE(Run(
      [&] {
        // Operation 1 replaces the box with the empty text of a file that cannot be read.
        Button(u"按钮打开文件"_s)->click();
        Button(u"按钮确认"_s)->click();
      },
      "gone"));
  EXPECT_EQ(dialog_.GetText(), "");
}

TEST_F(TextInputDialogTest, SaveWritesTheBoxAndReports) {
  const std::string target = dir_.File("out.txt", "old content");
  savePath_ = ToQ(target);
  EXPECT_FALSE(Run(
      [&] {
        // The button and Ctrl+S each write the box, with \r\n kept, over the old content. Each
        // write asks its own question and reports success.
        Button(u"按钮另存文件"_s)->click();
        QTest::keyClick(Edit(), Qt::Key_S, Qt::ControlModifier);
        dialog_.reject();
      },
      "甲\r\n乙"));
  EXPECT_EQ(test::ReadFile(target), "甲\r\n乙");
  EXPECT_EQ(asked_, (std::vector<QString>{u"另存编辑框中的文本数据到文件："_s,
                                          u"另存编辑框中的文本数据到文件："_s}));
  EXPECT_EQ(informed_, (std::vector<QString>{u"写出成功！"_s, u"写出成功！"_s}));

  // A folder that is not there, and a cancelled question.
  informed_.clear();
  // A missing folder reports failure once. An empty path, the cancelled question, writes nothing
  // and reports nothing, and the earlier file is left untouched.
  for (const QString& path : {ToQ(dir_.path() + "/no/such/out.txt"), QString()}) {
    savePath_ = path;
    EXPECT_FALSE(Run(
        [&] {
          Button(u"按钮另存文件"_s)->click();
          dialog_.reject();
        },
        "x"));
  }
  EXPECT_EQ(informed_, std::vector<QString>{u"写出失败！"_s});
  EXPECT_EQ(test::ReadFile(target), "甲\r\n乙");
}

TEST_F(TextInputDialogTest, RefreshActsOnlyWhileOpen) {
  // While the dialog is closed, Refresh does nothing and returns false.
  EXPECT_FALSE(dialog_.Refresh("text", "prompt", "title"));
  EXPECT_TRUE(Run(
      [&] {
        // A prompt given as nullopt keeps the current prompt, while the text and the title change.
        EXPECT_TRUE(dialog_.Refresh("新的", std::nullopt, "标题"));
        EXPECT_EQ(Box(), u"新的"_s);
        EXPECT_EQ(dialog_.windowTitle(), u"标题"_s);
        EXPECT_EQ(dialog_.findChild<QTextEdit*>(u"编辑框提示"_s)->toPlainText(), u"提示"_s);
        // Show while the dialog is open returns false at once and leaves the box alone.
        EXPECT_FALSE(dialog_.Show("again"));  // one dialog at a time
        EXPECT_EQ(Box(), u"新的"_s);
        QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier);
      },
      "旧的", "提示"));
  EXPECT_EQ(dialog_.GetText(), "新的");
  EXPECT_FALSE(dialog_.Refresh("text"));
  // GetControls().edit is the same widget the tests find by name.
  EXPECT_EQ(&dialog_.GetControls().edit, Edit());
}

// A dialog that waits without being modal still hands back what was confirmed, and a parent
// given for one use does not keep the dialog.
TEST_F(TextInputDialogTest, ModelessWaitAndParentOnlyWhileOpen) {
  QWidget owner;
  // Checked from inside the wait: the parent passed for this one use and the non-modal state given
  // by the last argument.
  QTimer::singleShot(0, &dialog_, [&] {
    EXPECT_EQ(dialog_.parentWidget(), &owner);
    EXPECT_FALSE(dialog_.isModal());
    QTest::keyClicks(Edit(), u"z"_s);
    QTest::keyClick(Edit(), Qt::Key_Return, Qt::ControlModifier);
  });
  EXPECT_TRUE(
      dialog_.Show("", std::nullopt, std::nullopt, TextInputDialog::kAnyText, true, &owner, false));
  EXPECT_EQ(dialog_.GetText(), "z");
  // After closing, the dialog drops the parent it was given, so it does not outlive `owner` as its
  // child.
  EXPECT_EQ(dialog_.parentWidget(), nullptr);
}

}  // namespace
}  // namespace velnor
