#include "shell/text_input_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QEventLoop>
#include <QFileDialog>
#include <QFrame>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include "platform/fs.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "shell/qt_text.h"

namespace velnor {

using namespace Qt::StringLiterals;

const char* const TextInputDialog::kDefaultPrompt =
    "请输入文本，或读入文本，编辑完毕后请按下 Ctrl + 回车键返回：";
const char* const TextInputDialog::kDefaultTitle = "输入";

// The edit box: Ctrl+A/S/O/Enter reach the dialog, and in integer mode only a whole number
// (digits after an optional leading minus) can be typed, pasted or dropped in.
class TextInputBox : public QPlainTextEdit {
 public:
  explicit TextInputBox(QWidget* parent) : QPlainTextEdit(parent) {}

  int inputMode = TextInputDialog::kAnyText;
  std::function<void()> onSave, onOpen, onConfirm;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    if (mods == Qt::ControlModifier) {
      switch (event->key()) {
        case Qt::Key_A:
          selectAll();
          return;
        case Qt::Key_S:
          onSave();
          return;
        case Qt::Key_O:
          onOpen();
          return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
          onConfirm();
          return;
        default:
          break;
      }
    }
    QString typed = event->text();
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) typed = u"\n"_s;
    const bool printable =
        !typed.isEmpty() && (typed.at(0).isPrint() || typed == u"\n"_s || typed == u"\t"_s);
    if (printable && !Accepts(typed)) {
      QApplication::beep();
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }

  bool canInsertFromMimeData(const QMimeData* source) const override {
    return inputMode == TextInputDialog::kAnyText ? QPlainTextEdit::canInsertFromMimeData(source)
                                                  : source->hasText();
  }

  void insertFromMimeData(const QMimeData* source) override {
    if (source->hasText() && !Accepts(source->text())) {
      QApplication::beep();
      return;
    }
    QPlainTextEdit::insertFromMimeData(source);
  }

 private:
  // Whether the box would still hold a whole number with `insert` in place of the selection.
  bool Accepts(const QString& insert) const {
    if (inputMode != TextInputDialog::kIntegerText) return true;
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(u"-?[0-9]*"_s));
    const QTextCursor c = textCursor();
    const QString all = toPlainText();
    const QString after = all.left(c.selectionStart()) + insert + all.mid(c.selectionEnd());
    return whole.match(after).hasMatch();
  }
};

namespace {

const QString kReadTitle = u"读入文本："_s;
const QString kNameTitle = u"选择文件名："_s;
const QString kSaveTitle = u"另存编辑框中的文本数据到文件："_s;
const QString kOperationTitle = u"选择操作方式"_s;
const QString kOperationPrompt =
    u"请选择操作方式(输入对应的数字即可)"
    u"：\n0、覆盖被选文本或插入光标点；1、覆盖当前编辑框的所有数据；"
    u"2、在当前编辑框的尾部加入；3、复制到剪辑板"_s;

constexpr int kMargin = 5;  // left and right of every row, and above the prompt
constexpr int kGap = 7;     // between the prompt (or the top) and the edit box
constexpr int kStripHeight = 36;
constexpr int kButtonHeight = 26;

QString AskFileWithQt(QWidget* parent, const QString& title, bool save) {
  QFileDialog dialog(parent, title);
  dialog.setNameFilters({u"Win文本(*.txt)"_s, u"所有文档(*.*)"_s});
  dialog.setDefaultSuffix(u"txt"_s);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().first();
}

std::optional<QString> AskOperationWithQt(QWidget* parent, const QString& title,
                                          const QString& prompt) {
  bool ok = false;
  QString answer = QInputDialog::getText(parent, title, prompt, QLineEdit::Normal, {}, &ok);
  if (!ok) return std::nullopt;
  return answer;
}

void InformWithQt(QWidget* parent, const QString& text) {
  QMessageBox::information(parent, u"批量更名Velnor"_s, text);
}

// A text file's content as text: UTF-8 where it is valid UTF-8 (most text on this platform),
// else the program's own encoding. Only the first byte-order mark marks the encoding; one more
// after it is part of the text and stays.
QString DecodeTextFile(const std::string& bytes) {
  QString text;
  if (IsValidUtf8(bytes)) {
    std::string_view body(bytes);
    if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
    // QString::fromUtf8 would drop a mark of its own at the start of the body.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    text = utf8(QByteArrayView(body.data(), static_cast<qsizetype>(body.size())));
  } else {
    text = ToQ(bytes);
  }
  text.replace(u"\r\n"_s, u"\n"_s);
  return text;
}

QPushButton* MakeButton(QWidget* strip, QStringView name) {
  auto* button = new QPushButton(strip);
  button->setObjectName(name.toString());
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TextInputDialog& TextInputDialog::Instance() {
  // Made on first use and kept for the run; gone with the application's last event loop, so no
  // widget outlives the application object.
  static QPointer<TextInputDialog> instance;
  if (!instance) {
    instance = new TextInputDialog;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] { delete instance.data(); });
  }
  return *instance;
}

TextInputDialog::TextInputDialog() {
  setObjectName(u"窗体文本输入"_s);
  askFile = AskFileWithQt;
  askOperation = AskOperationWithQt;
  inform = InformWithQt;

  promptBox_ = new QTextEdit(this);
  promptBox_->setObjectName(u"编辑框提示"_s);
  promptBox_->setReadOnly(true);
  promptBox_->setFrameShape(QFrame::NoFrame);
  promptBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  promptBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  promptBox_->setFocusPolicy(Qt::ClickFocus);
  promptBox_->document()->setDocumentMargin(0);
  // The prompt's height is estimated at 12 pixels a line and 6 a byte: a 12-pixel font on
  // 12-pixel lines fills the estimate without cutting lines off.
  QFont small = promptBox_->font();
  small.setPixelSize(12);
  promptBox_->setFont(small);
  QPalette plain = promptBox_->palette();
  plain.setColor(QPalette::Base, Qt::transparent);
  promptBox_->setPalette(plain);

  edit_ = new TextInputBox(this);
  edit_->setObjectName(u"编辑框输入区"_s);
  edit_->onSave = [this] {
    if (fileMode_ == kReadText) SaveFile();
  };
  edit_->onOpen = [this] { OpenFile(); };
  edit_->onConfirm = [this] { accept(); };

  strip_ = new QFrame(this);
  strip_->setObjectName(u"外形框按钮容器"_s);
  openButton_ = MakeButton(strip_, u"按钮打开文件");
  saveButton_ = MakeButton(strip_, u"按钮另存文件");
  saveButton_->setText(u"另存到文本文件(&1)"_s);
  confirmButton_ = MakeButton(strip_, u"按钮确认");
  confirmButton_->setText(u"确认(&2)"_s);
  cancelButton_ = MakeButton(strip_, u"按钮取消");
  cancelButton_->setText(u"取消(&3)"_s);
  connect(openButton_, &QPushButton::clicked, this, &TextInputDialog::OpenFile);
  connect(saveButton_, &QPushButton::clicked, this, &TextInputDialog::SaveFile);
  connect(confirmButton_, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancelButton_, &QPushButton::clicked, this, &QDialog::reject);

  // Designed at 484 × 342 with its frame: a client area of 476 × 312.
  resize(476, 312);
  setMinimumSize(360, 180);
  Fill();
}

int TextInputDialog::PromptHeight(const std::string& prompt, int boxWidth) {
  int lines = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = prompt.find("\r\n", start);
    const std::size_t bytes = (end == std::string::npos ? prompt.size() : end) - start;
    const long long width = 6LL * static_cast<long long>(bytes);
    lines +=
        boxWidth > 0 && width > boxWidth ? static_cast<int>((width + boxWidth - 1) / boxWidth) : 1;
    if (end == std::string::npos) break;
    start = end + 2;
  }
  return 12 * lines;
}

void TextInputDialog::Fill() {
  promptBox_->setPlainText(ToQLines(prompt_));
  for (QTextBlock b = promptBox_->document()->begin(); b.isValid(); b = b.next()) {
    QTextCursor c(b);
    QTextBlockFormat f = b.blockFormat();
    f.setLineHeight(12, QTextBlockFormat::FixedHeight);
    c.setBlockFormat(f);
  }
  setWindowTitle(ToQ(title_));
  edit_->setPlainText(ToQLines(text_));
  edit_->moveCursor(QTextCursor::End);
  edit_->inputMode = inputMode_;
  openButton_->setText(fileMode_ == kFileName ? u"选择文件(&0)"_s : u"打开文本文件(&0)"_s);
  openButton_->setProperty("fileMode", fileMode_);
  saveButton_->setVisible(fileMode_ == kReadText);
  confirmed_ = false;
  LayOut();
}

void TextInputDialog::LayOut() {
  const int width = std::max(0, this->width() - 2 * kMargin);
  const int stripTop = std::max(0, height() - kStripHeight);
  strip_->setGeometry(kMargin, stripTop, width, kStripHeight);

  const int buttonTop = (kStripHeight - kButtonHeight) / 2;
  auto place = [&](QPushButton* b, int x) {
    const int w = std::max(90, b->sizeHint().width());
    b->setGeometry(x, buttonTop, w, kButtonHeight);
    return w;
  };
  int x = place(openButton_, 0);
  place(saveButton_, x + kMargin);
  const int cancelWidth = std::max(90, cancelButton_->sizeHint().width());
  place(cancelButton_, width - cancelWidth);
  const int confirmWidth = std::max(90, confirmButton_->sizeHint().width());
  place(confirmButton_, width - cancelWidth - kMargin - confirmWidth);

  int editTop = kGap;
  const bool hasPrompt = !prompt_.empty();
  promptBox_->setVisible(hasPrompt);
  if (hasPrompt) {
    promptBox_->setGeometry(kMargin, kMargin, width, PromptHeight(prompt_, width));
    editTop = promptBox_->geometry().bottom() + 1 + kGap;
  }
  edit_->setGeometry(kMargin, editTop, width, std::max(0, stripTop - editTop));
}

void TextInputDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  LayOut();
}

bool TextInputDialog::Show(const std::string& text, std::optional<std::string> prompt,
                           std::optional<std::string> title, int inputMode, bool showFlag,
                           QWidget* parent, bool modal, int fileMode) {
  if (open_) return false;
  prompt_ = prompt.value_or(kDefaultPrompt);
  title_ = title.value_or(kDefaultTitle);
  text_ = text;
  inputMode_ = inputMode;
  fileMode_ = fileMode;
  showFlag_ = showFlag;

  // A child of the caller's window only while open, so that window's end never takes the
  // program's one dialog with it.
  setParent(parent, windowFlags() | Qt::Dialog);
  open_ = true;
  resultText_.clear();
  Fill();
  edit_->setFocus();
  if (modal && showFlag_) {
    exec();
  } else {
    setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    if (showFlag_) show();
    QEventLoop wait;
    connect(this, &QDialog::finished, &wait, &QEventLoop::quit);
    wait.exec();
  }
  open_ = false;
  setParent(nullptr, windowFlags() | Qt::Dialog);
  return confirmed_;
}

bool TextInputDialog::Refresh(std::optional<std::string> text, std::optional<std::string> prompt,
                              std::optional<std::string> title, std::optional<int> inputMode,
                              std::optional<int> fileMode, std::optional<bool> showFlag) {
  if (!open_) return false;
  if (text) text_ = *text;
  if (prompt) prompt_ = *prompt;
  if (title) title_ = *title;
  if (inputMode) inputMode_ = *inputMode;
  if (fileMode) fileMode_ = *fileMode;
  if (showFlag) showFlag_ = *showFlag;
  Fill();
  if (showFlag_) show();
  return true;
}

TextInputDialog::Controls TextInputDialog::GetControls() { return {*this, *edit_, *promptBox_}; }

void TextInputDialog::done(int result) {
  // Every way of closing ends here, the close box included.
  confirmed_ = result == QDialog::Accepted;
  resultText_ = confirmed_ ? FromQLines(edit_->toPlainText()) : std::string();
  QDialog::done(result);
}

void TextInputDialog::OpenFile() {
  const bool nameMode = fileMode_ == kFileName;
  const QString path = askFile(this, nameMode ? kNameTitle : kReadTitle, false);
  if (path.isEmpty()) return;
  if (nameMode) {
    edit_->setPlainText(path);
    return;
  }
  const std::optional<QString> answer = askOperation(this, kOperationTitle, kOperationPrompt);
  if (!answer) return;
  std::string bytes;
  if (!ReadWholeFile(FromQ(path), bytes)) bytes.clear();  // unreadable: an empty text
  const QString text = DecodeTextFile(bytes);

  QTextCursor cursor = edit_->textCursor();
  // Read as a number is read anywhere in the program: an answer that is none counts as 0.
  switch (ToInteger(FromQ(*answer))) {
    case 0:
      break;  // over the selection, or at the caret
    case 1:
      cursor.select(QTextCursor::Document);
      break;
    case 2:
      cursor.movePosition(QTextCursor::End);
      break;
    default:
      QGuiApplication::clipboard()->setText(text);
      return;
  }
  cursor.insertText(text);
  edit_->setTextCursor(cursor);
}

void TextInputDialog::SaveFile() {
  const QString path = askFile(this, kSaveTitle, true);
  if (path.isEmpty()) return;
  const bool written = WriteFileReplacing(FromQ(path), FromQLines(edit_->toPlainText()));
  inform(this, written ? u"写出成功！"_s : u"写出失败！"_s);
}

void EditTextTypeList(Workspace& ws, const char* section, QWidget* parent) {
  const std::string file = SettingsFilePath(ws.configFolder);
  TextInputDialog& dialog = TextInputDialog::Instance();
  if (!dialog.Show(ReadIniValue(file, section, "文本类型", "txt"),
                   "请给出文本文件的类型，各类型（后缀）之间以半角逗号【,】分隔。", "指定文件类型",
                   TextInputDialog::kAnyText, true, parent))
    return;
  // One line per type reads naturally in the box, but a line break would end the settings
  // file's line, so each one becomes a separator.
  const QString types = ToQ(dialog.GetText()).replace(u"\r\n"_s, u","_s);
  if (!WriteIniValue(file, section, "文本类型", FromQ(types)))
    ws.notices.TrayBalloon("指定文件类型", "文本类型未能写入设置文件！", BalloonIcon::Warning);
}

}  // namespace velnor
