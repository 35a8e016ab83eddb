// The dialog for entering or editing a longer text: a prompt, a large edit box, and buttons to
// read a text file into the box (or pick a file name), save the box to a file, confirm and
// cancel. One instance serves the whole program; a caller sets it up and waits in Show.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <optional>
#include <string>

#include "core/workspace.h"

class QFrame;
class QPushButton;
class QTextEdit;
class QPlainTextEdit;

namespace velnor {

class TextInputBox;

class TextInputDialog : public QDialog {
  Q_OBJECT

 public:
  // Input modes of the edit box.
  static constexpr int kAnyText = 0;
  static constexpr int kIntegerText = 3;
  // File modes: the open button reads a text into the box, or puts a chosen path there.
  static constexpr int kReadText = 0;
  static constexpr int kFileName = 1;

  static const char* const kDefaultPrompt;
  static const char* const kDefaultTitle;

  // The program's one dialog, made on first use.
  static TextInputDialog& Instance();

  TextInputDialog();

  // Sets the dialog up (a prompt or title not given takes its default), shows it as a child of
  // `parent` (none: a window of its own) and waits until it is closed. True when confirmed.
  // Texts are internal text; CR LF is shown as a line break. A call while the dialog is already
  // open returns false at once and leaves the open dialog alone.
  bool Show(const std::string& text, std::optional<std::string> prompt = std::nullopt,
            std::optional<std::string> title = std::nullopt, int inputMode = kAnyText,
            bool showFlag = true, QWidget* parent = nullptr, bool modal = true,
            int fileMode = kReadText);
  // Refills the open dialog; what is not given keeps its value. False while closed.
  bool Refresh(std::optional<std::string> text = std::nullopt,
               std::optional<std::string> prompt = std::nullopt,
               std::optional<std::string> title = std::nullopt,
               std::optional<int> inputMode = std::nullopt,
               std::optional<int> fileMode = std::nullopt,
               std::optional<bool> showFlag = std::nullopt);
  // The box's content (line ends CR LF) when the last close confirmed it, else empty.
  const std::string& GetText() const { return resultText_; }

  struct Controls {
    QDialog& window;
    QPlainTextEdit& edit;
    QTextEdit& prompt;
  };
  Controls GetControls();

  // The prompt's height for a box `boxWidth` wide: 12 per line at 6 per byte, a line that does
  // not fit counting once more for every further box width it needs.
  static int PromptHeight(const std::string& prompt, int boxWidth);

  // The questions the buttons ask, replaceable where nobody can answer a native dialog.
  // A file to open or save ("" when cancelled).
  std::function<QString(QWidget* parent, const QString& title, bool save)> askFile;
  // The way to use a read text (nullopt when cancelled).
  std::function<std::optional<QString>(QWidget* parent, const QString& title,
                                       const QString& prompt)>
      askOperation;
  // Tells the outcome of a save.
  std::function<void(QWidget* parent, const QString& text)> inform;

  // The buttons' actions, also reached by Ctrl+O and Ctrl+S in the edit box.
  void OpenFile();
  void SaveFile();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void done(int result) override;

 private:
  void Fill();
  void LayOut();

  // State kept between uses.
  std::string prompt_ = kDefaultPrompt;
  std::string title_ = kDefaultTitle;
  std::string text_;
  int inputMode_ = kAnyText;
  int fileMode_ = kReadText;
  bool showFlag_ = true;

  bool open_ = false;
  bool confirmed_ = false;
  std::string resultText_;

  QTextEdit* promptBox_;
  TextInputBox* edit_;
  QFrame* strip_;
  QPushButton* openButton_;
  QPushButton* saveButton_;
  QPushButton* confirmButton_;
  QPushButton* cancelButton_;
};

// Edits the list of text-file extensions (separated by ",") kept under `section` in the
// settings file; the list is written only when confirmed.
void EditTextTypeList(Workspace& ws, const char* section, QWidget* parent);

}  // namespace velnor
