#include <QDialog>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>

#include "rules/tag_rule.h"
#include "shell/qt_text.h"
#include "shell/tabs/panel_tabs.h"

namespace velnor {

using namespace Qt::StringLiterals;

namespace {

constexpr int kFields = 13;

// Field N's token in the read expression. Fields 10 to 13 have two-digit tokens, so no token
// begins another.
constexpr std::array<const char16_t*, kFields> kTagTokens = {
    u"#1", u"#2", u"#3", u"#4", u"#5", u"#6", u"#7", u"#8", u"#9", u"#00", u"#01", u"#02", u"#03"};

QString Numbered(const char16_t* stem, int n) {
  return QString::fromUtf16(stem) + QString::number(n);
}

// What the copy kinds do, shown by the copy page's help link.
constexpr char16_t kCopyHelp[] =
    u"ID3v1复制到ID3v2：把ID3v1标签的歌名、演唱、专辑、年代、注释、音轨、流派复制到ID3v2标签的"
    u"对应项目，空的项目也照样复制。\n"
    u"ID3v2复制到ID3v1：把ID3v2标签的上述七项复制到ID3v1标签。\n"
    u"ID3v1和ID3v2标签交换：两个版本的上述七项互相交换。\n"
    u"ID3v1和ID3v2标签互补：一个版本中为空的项目，由另一个版本的对应项目补上。";

// The controls of the thirteen fields that the version switch greys.
struct FieldControls {
  std::array<QPushButton*, kFields> tokens{};
  std::array<QCheckBox*, kFields> writes{};
  std::array<QLineEdit*, kFields> texts{};
};

QWidget* BuildReadPage(TabBuilder& b, TabContext& ctx, FieldControls& fields) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  QLineEdit* expression = b.Edit(u"编辑框标签读出表达式");
  for (int n = 1; n <= kFields; ++n) {
    const char16_t* tokenText = kTagTokens[n - 1];
    auto* token = new QPushButton(
        ToQ(TagFieldNames()[n - 1]) + u" = "_s + QString::fromUtf16(tokenText), page);
    Name(token, Numbered(u"超级按钮标签", n));
    token->setToolTip(u"单击按钮则指定本标签读出并参与MP3文件的更名"_s);
    QObject::connect(token, &QPushButton::clicked, expression, [expression, t = tokenText] {
      expression->setText(expression->text() + QString::fromUtf16(t));
    });
    grid->addWidget(token, (n - 1) / 7, (n - 1) % 7);
    fields.tokens[n - 1] = token;
  }
  auto* row = new QHBoxLayout;
  row->addWidget(b.Label(u"标签表达式："_s));
  row->addWidget(expression, 1);
  QCheckBox* interchange = b.Check(u"选择框交换标签版本");
  // `clicked` is the user's tick only; loading the value says nothing.
  QObject::connect(interchange, &QCheckBox::clicked, interchange, [&ws = ctx.ws](bool on) {
    if (on) ShowTagInterchangeTip(ws.notices);
  });
  row->addWidget(interchange);
  grid->addLayout(row, 2, 0, 1, 7);
  return page;
}

// The editor of the lyrics: a press on the caption of the ticked lyrics box opens it; a press
// on the box's square still unticks it.
class LyricsEditorOpener : public QObject {
 public:
  LyricsEditorOpener(QCheckBox* box, QLineEdit* text) : QObject(box), box_(box), text_(text) {
    box->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress || !box_->isChecked()) return false;
    auto* press = static_cast<QMouseEvent*>(event);
    if (press->button() != Qt::LeftButton) return false;
    QStyleOptionButton option;
    option.initFrom(box_);
    option.text = box_->text();
    const QRect square = box_->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box_);
    if (square.contains(press->position().toPoint())) return false;
    EditLyrics();
    return true;
  }

 private:
  void EditLyrics() {
    QDialog dialog(box_->window());
    dialog.setWindowTitle(u"编辑“歌词”标签信息"_s);
    dialog.resize(380, 266);
    auto* lyrics = new QPlainTextEdit(&dialog);
    Name(lyrics, u"编辑框歌词");
    QString text = text_->text();
    lyrics->setPlainText(text.replace(u"\r\n"_s, u"\n"_s));
    auto* ok = new QPushButton(u"确定"_s, &dialog);
    Name(ok, u"按钮确定");
    auto* cancel = new QPushButton(u"取消"_s, &dialog);
    Name(cancel, u"按钮取消");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* column = new QVBoxLayout(&dialog);
    column->addWidget(lyrics);
    column->addLayout(buttons);
    if (dialog.exec() != QDialog::Accepted) return;
    // The one-line box keeps line breaks as CR LF, as the tag holds them.
    text_->setText(lyrics->toPlainText().replace(u"\n"_s, u"\r\n"_s));
  }

  QCheckBox* box_;
  QLineEdit* text_;
};

QWidget* BuildWritePage(TabBuilder& b, TabContext& ctx, FieldControls& fields) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  grid->setHorizontalSpacing(4);
  constexpr int kPerRow = 4;
  for (int n = 1; n <= kFields; ++n) {
    QCheckBox* write = b.Check(Numbered(u"选择框标签", n));
    QLineEdit* text = b.Edit(Numbered(u"编辑框标签", n), 13);
    const int row = (n - 1) / kPerRow, column = (n - 1) % kPerRow * 3;
    grid->addWidget(write, row, column);
    grid->addWidget(text, row, column + 1);
    fields.writes[n - 1] = write;
    fields.texts[n - 1] = text;
  }
  for (int c = 2; c < kPerRow * 3 - 1; c += 3) grid->setColumnMinimumWidth(c, 10);
  new LyricsEditorOpener(fields.writes[7], fields.texts[7]);
  auto* help = new QPushButton(u"这是什么意思？"_s, page);
  Name(help, u"按钮1");
  QObject::connect(help, &QPushButton::clicked, help,
                   [&ws = ctx.ws] { ShowTagWriteHelp(ws.notices); });
  grid->addWidget(help, (kFields - 1) / kPerRow, kFields % kPerRow * 3, 1, 2, Qt::AlignLeft);
  return page;
}

// The same conversions as the convert tab, applied to the tag texts.
QWidget* BuildConvertPage(TabBuilder& b) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  QComboBox* combos[4] = {
      b.Combo(u"组合框数字到汉字1"),
      b.Combo(u"组合框字母大小写1"),
      b.Combo(u"组合框汉字大小写1"),
      b.Combo(u"组合框内码转换1"),
  };
  for (int i = 0; i < 4; ++i) grid->addWidget(combos[i], i / 2, i % 2);
  // The connectors of the reference form (UNICODE网路转ANSI).
  auto* frame = new QFrame(page);
  frame->setFrameShape(QFrame::StyledPanel);
  auto* connectors = new QHBoxLayout(frame);
  connectors->addWidget(b.Label(u"头："_s));
  connectors->addWidget(b.Edit(u"编辑框头连接符1", 6));
  connectors->addWidget(b.Label(u"尾："_s));
  connectors->addWidget(b.Edit(u"编辑框尾连接符1", 6));
  grid->addWidget(frame, 0, 2, 2, 1);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(2, 1);
  return page;
}

QWidget* BuildCopyPage(TabBuilder& b, TabContext& ctx) {
  auto* page = new QWidget;
  auto* grid = new QGridLayout(page);
  const char16_t* const kinds[] = {u"单选框版本1到版本2", u"单选框版本2到版本1",
                                   u"单选框交换标签", u"单选框互补标签"};
  for (int i = 0; i < 4; ++i) grid->addWidget(b.Radio(kinds[i]), i / 2, i % 2);
  // The help text is kept in a read-only box out of sight, where the link reads it.
  auto* helpText = new QPlainTextEdit(QString::fromUtf16(kCopyHelp), page);
  Name(helpText, u"编辑框标签复制提示信息");
  helpText->setReadOnly(true);
  helpText->hide();
  QLabel* help = b.Link(u"这是什么意思？"_s, [helpText, &ws = ctx.ws] {
    QString text = helpText->toPlainText();
    text.replace(u"\n"_s, u"\r\n"_s);  // notices keep line breaks as CR LF
    ws.notices.ShowTipsPopup("Velnor小贴士", FromQ(text), {}, {});
  });
  Name(help, u"超级链接框标签复制");
  grid->addWidget(help, 0, 2);
  grid->setColumnStretch(3, 1);
  grid->setRowStretch(2, 1);
  return page;
}

}  // namespace

QGroupBox* BuildTagTab(TabContext& ctx) {
  TabBuilder b(kTabTags);
  auto* column = new QVBoxLayout(b.box());

  auto* switches = new QHBoxLayout;
  column->addLayout(switches);
  switches->addWidget(b.Label(u"操作类型："_s));
  const char16_t* const operations[] = {u"单选框标签读出", u"单选框标签写入", u"单选框标签转换",
                                        u"单选框标签复制"};
  std::array<QRadioButton*, 4> operationRadios{};
  for (int i = 0; i < 4; ++i) {
    operationRadios[i] = b.Radio(operations[i]);
    switches->addWidget(operationRadios[i]);
  }
  switches->addSpacing(24);
  switches->addWidget(b.Label(u"操作版本："_s));
  QRadioButton* id3v1 = b.Radio(u"单选框版本1");
  switches->addWidget(id3v1);
  switches->addWidget(b.Radio(u"单选框版本2"));
  switches->addStretch(1);

  FieldControls fields;
  auto* pages = new QTabWidget(b.box());
  Name(pages, u"选择夹标签");
  pages->addTab(BuildReadPage(b, ctx, fields), u"标签读出"_s);
  pages->addTab(BuildWritePage(b, ctx, fields), u"标签写入"_s);
  pages->addTab(BuildConvertPage(b), u"标签转换"_s);
  pages->addTab(BuildCopyPage(b, ctx), u"标签复制"_s);
  column->addWidget(pages);

  // The page shown is always the operation's: a radio shows its page, a page selects its radio.
  for (int i = 0; i < 4; ++i)
    QObject::connect(operationRadios[i], &QRadioButton::toggled, pages, [pages, i](bool on) {
      if (on) pages->setCurrentIndex(i);
    });
  QObject::connect(pages, &QTabWidget::currentChanged, pages, [operationRadios](int i) {
    if (i >= 0 && i < 4) operationRadios[i]->setChecked(true);
  });

  // ID3v1 lacks some fields: their token buttons and write boxes are greyed while it is chosen.
  auto couple = [id3v1, fields] {
    for (int n = 1; n <= kFields; ++n) {
      const bool on = TagFieldEnabled(n, id3v1->isChecked());
      fields.tokens[n - 1]->setEnabled(on);
      fields.writes[n - 1]->setEnabled(on);
      fields.texts[n - 1]->setEnabled(on);
    }
  };
  QObject::connect(id3v1, &QRadioButton::toggled, id3v1, couple);
  couple();
  return b.box();
}

}  // namespace velnor
