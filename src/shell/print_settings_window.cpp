/*
 * Builds and runs the print-preview settings dialog for the list view: three tab pages collect the
 * print texts, page layout, printed and computed columns, the sum row and colours, and the preview
 * button turns them into a print job. ReadPrintSource records the view's shown columns, widths and
 * alignments once, and the window keeps them in source_. Fill pushes a PrintSettings into the
 * widgets, and Settings and Choices read them back; all three need the pages built first, because
 * they dereference the page widgets. Each edit to the print columns or to the computed columns
 * ends in RebuildSumColumns, which refills the sum-column list. StartPrintPreview checks the
 * options, may save them, builds the table from the ticked workspace rows and hands it to a
 * preview window before closing this one.
 */
#include "shell/print_settings_window.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "core/file_list.h"
#include "core/workspace.h"
#include "shell/companion_window.h"
#include "shell/computed_column_window.h"
#include "shell/qt_text.h"

namespace velnor {
namespace {

// Index of the basic page in tabs_, which is added first; StartPrintPreview returns there when the
// user declines a scaled print.
constexpr int kPageBasic = 0;

// The object name lets findChild locate the button. The id is what checkedId() and button(id) use,
// so callers pass enum values and cast them back.
QRadioButton* Radio(const char16_t* name, const QString& caption, QButtonGroup* group, int id) {
  auto* radio = new QRadioButton(caption);
  radio->setObjectName(QString::fromUtf16(name));
  group->addButton(radio, id);
  return radio;
}

QCheckBox* Check(const char16_t* name, const QString& caption) {
  auto* box = new QCheckBox(caption);
  box->setObjectName(QString::fromUtf16(name));
  return box;
}

// A width of 0 leaves the width to the layout.
QLineEdit* Edit(const char16_t* name, int width = 0) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromUtf16(name));
  if (width > 0) edit->setFixedWidth(width);
  return edit;
}

// Grey hint text placed beside an input.
QLabel* Note(const QString& text) {
  auto* label = new QLabel(text);
  label->setStyleSheet(QStringLiteral("color: #666;"));
  return label;
}

// A picture of one border style for its radio button.
QIcon BorderPicture(int style) {
  // Style 1 is a thin solid line, 2 a 3-pixel solid line, 3 dashed and 4 dotted. The rectangle
  // with a middle line sketches two table cells.
  QPixmap pixmap(44, 14);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  QPen pen(Qt::black);
  pen.setWidthF(style == 2 ? 3 : 1);
  if (style == 3) pen.setStyle(Qt::DashLine);
  if (style == 4) pen.setStyle(Qt::DotLine);
  p.setPen(pen);
  p.drawRect(QRectF(1.5, 1.5, 40, 10));
  p.drawLine(QPointF(21.5, 1.5), QPointF(21.5, 11.5));
  return QIcon(pixmap);
}

// Item texts in list order, either all of them or only the checked ones. An empty list gives an
// empty vector.
std::vector<std::string> Names(const QListWidget* list, bool tickedOnly) {
  std::vector<std::string> names;
  for (int i = 0; i < list->count(); ++i)
    if (!tickedOnly || list->item(i)->checkState() == Qt::Checked)
      names.push_back(FromQ(list->item(i)->text()));
  return names;
}

void TickAll(QListWidget* list, bool on) {
  // Blocked so itemChanged does not fire once per item; each caller does its own follow-up update
  // once, after the loop.
  const QSignalBlocker block(list);
  for (int i = 0; i < list->count(); ++i)
    list->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

QListWidgetItem* AddTickable(QListWidget* list, const QString& text, bool ticked) {
  auto* item = new QListWidgetItem(text, list);
  // The flags leave out ItemIsEditable, so only the tick can change, never the text.
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
  item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  return item;
}

bool AllTicked(const QListWidget* list) {
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() != Qt::Checked) return false;
  // An empty list counts as not all ticked, so a select-all box beside it stays clear when nothing
  // is offered.
  return list->count() > 0;
}

// The small window shown while the table is built.
QWidget* BusyWindow(QWidget* parent) {
  // Parented to the caller, which deletes it once the table is built. If the parent goes first,
  // the dialog goes with it.
  auto* busy = new QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint);
  busy->setObjectName(QStringLiteral("正在生成预览"));
  auto* label = new QLabel(QStringLiteral("正在生成预览，请稍候..."));
  label->setMargin(16);
  auto* layout = new QVBoxLayout(busy);
  layout->setContentsMargins(1, 1, 1, 1);
  layout->addWidget(label);
  busy->setStyleSheet(QStringLiteral("QDialog { border: 1px solid #888; }"));
  return busy;
}

}  // namespace

PrintSource ReadPrintSource(QWidget* window) {
  PrintSource source;
  // The view is found by object name. With a null window or no such view, the source stays empty
  // with report false, and StartPrintPreview refuses.
  auto* view = window ? window->findChild<QTableView*>(QStringLiteral("列表框")) : nullptr;
  if (!view || !view->model()) return source;
  source.report = true;
  source.font = view->font();
  QAbstractItemModel* model = view->model();
  // Only the first kColumnCount model columns are read, since kColumnHeaders is indexed by the
  // same column number.
  for (int c = 0; c < model->columnCount() && c < kColumnCount; ++c) {
    if (view->isColumnHidden(c)) continue;
    CellAlign align = CellAlign::Left;
    // Alignment comes from the first row only; an empty model leaves every column Left. Example:
    // AlignRight|AlignVCenter gives Right, and AlignHCenter alone gives Centre.
    if (model->rowCount() > 0) {
      const int a = model->data(model->index(0, c), Qt::TextAlignmentRole).toInt();
      if (a & Qt::AlignRight) align = CellAlign::Right;
      else if (a & Qt::AlignHCenter) align = CellAlign::Centre;
    }
    // The plain caption: the header may carry a sort marker.
    source.columns.push_back({kColumnHeaders[std::size_t(c)], view->columnWidth(c), align});
    // Kept parallel to columns. Entry i is the list column behind printed column i; with column 1
    // of 0..3 hidden, listColumns is {0, 2, 3}.
    source.listColumns.push_back(c);
  }
  return source;
}

PrintSettingsWindow::PrintSettingsWindow(QWidget* parent, Workspace& ws, PrintSource source,
                                         PrintDialogs dialogs)
    : QDialog(parent), ws_(ws), source_(std::move(source)), dialogs_(std::move(dialogs)) {
  setObjectName(QStringLiteral("打印预览设置"));
  setWindowTitle(QStringLiteral("打印预览设置"));
  // Closing destroys the window, both on cancel and after the preview opens. ShowPrintSettings
  // then builds a fresh one next time.
  setAttribute(Qt::WA_DeleteOnClose);
  // The title font starts as the list font at 18 points, bold; ChooseTitleFont may change it
  // later.
  titleFont_ = source_.font;
  titleFont_.setPointSizeF(18);
  titleFont_.setBold(true);

  tabs_ = new QTabWidget;
  tabs_->setObjectName(QStringLiteral("选择夹1"));
  // The pages must exist before the code below, which fills printColumns_ and calls Fill on their
  // widgets.
  tabs_->addTab(BasicPage(), QStringLiteral("基本设置"));
  tabs_->addTab(ColumnsPage(), QStringLiteral("行列设置"));
  tabs_->addTab(SumsPage(), QStringLiteral("统计/颜色"));

  save_ = Check(u"保存配置", QStringLiteral("保存配置"));
  save_->setChecked(true);
  auto* preview = new QPushButton(QStringLiteral("打印预览"));
  preview->setObjectName(QStringLiteral("打印预览"));
  preview->setDefault(true);
  auto* cancel = new QPushButton(QStringLiteral("取消"));
  cancel->setObjectName(QStringLiteral("取消"));
  cancel->setAutoDefault(false);
  // Wrapped in a lambda because StartPrintPreview returns the preview, which the button ignores.
  connect(preview, &QPushButton::clicked, this, [this] { StartPrintPreview(); });
  connect(cancel, &QPushButton::clicked, this, &QDialog::close);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(save_);
  buttons->addStretch();
  buttons->addWidget(preview);
  buttons->addWidget(cancel);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tabs_);
  layout->addLayout(buttons);

  // The list's shown columns, all to be printed; nothing summed yet.
  {
    // Blocked so the itemChanged handler does not rebuild the sum list once per added column. The
    // single rebuild follows below.
    const QSignalBlocker block(printColumns_);
    for (const PrintSourceColumn& c : source_.columns) AddTickable(printColumns_, ToQ(c.header), true);
  }
  allPrintColumns_->setChecked(AllTicked(printColumns_));
  RebuildSumColumns();
  // Default settings first; ShowPrintSettings may call Fill again with the saved ones.
  Fill(PrintSettings());
  title_->setFocus();
}

QWidget* PrintSettingsWindow::BasicPage() {
  auto* page = new QWidget;
  title_ = Edit(u"标题");
  header_ = Edit(u"页眉");
  header_->setPlaceholderText(QStringLiteral("左|中|右"));
  footer_ = Edit(u"页脚");
  footer_->setPlaceholderText(QStringLiteral("左|中|右"));
  remark_ = Edit(u"备注");
  auto* font = new QPushButton(QStringLiteral("字体"));
  font->setObjectName(QStringLiteral("字体"));
  font->setAutoDefault(false);
  // The font button sits beside the title row and sets only the title font.
  connect(font, &QPushButton::clicked, this, &PrintSettingsWindow::ChooseTitleFont);

  auto* texts = new QGridLayout;
  const std::pair<const char16_t*, QLineEdit*> rows[] = {
      {u"打印标题：", title_}, {u"页眉文字：", header_}, {u"页脚文字：", footer_}, {u"备注文字：", remark_}};
  for (int r = 0; r < 4; ++r) {
    texts->addWidget(new QLabel(QString::fromUtf16(rows[r].first)), r, 0);
    texts->addWidget(rows[r].second, r, 1);
  }
  texts->addWidget(font, 0, 2);

  paper_ = new QComboBox;
  paper_->setObjectName(QStringLiteral("纸张"));
  // The combo index is the index into kPaperSizes; Settings stores currentIndex as the paper
  // number.
  for (const PaperSize& p : kPaperSizes) paper_->addItem(ToQ(p.caption));
  // Id 1 means landscape, as Settings and Fill read it.
  orientation_ = new QButtonGroup(page);
  pageNumbers_ = new QComboBox;
  pageNumbers_->setObjectName(QStringLiteral("页号位置"));
  for (const char* p : kPageNumberPositions) pageNumbers_->addItem(ToQ(p));
  // Both are free text. Settings trims them and Look parses them.
  fontSize_ = Edit(u"字体大小", 60);
  rowsPerPage_ = Edit(u"行数", 60);

  auto* pageBox = new QGroupBox(QStringLiteral("页面"));
  auto* pageGrid = new QGridLayout(pageBox);
  pageGrid->addWidget(new QLabel(QStringLiteral("纸张：")), 0, 0);
  pageGrid->addWidget(paper_, 0, 1, 1, 2);
  auto* orientation = new QHBoxLayout;
  orientation->addWidget(Radio(u"纸张方向0", QStringLiteral("纵向"), orientation_, 0));
  orientation->addWidget(Radio(u"纸张方向1", QStringLiteral("横向"), orientation_, 1));
  orientation->addStretch();
  pageGrid->addWidget(new QLabel(QStringLiteral("方向：")), 0, 3);
  pageGrid->addLayout(orientation, 0, 4);
  pageGrid->addWidget(new QLabel(QStringLiteral("页号位置：")), 1, 0);
  pageGrid->addWidget(pageNumbers_, 1, 1, 1, 2);
  pageGrid->addWidget(new QLabel(QStringLiteral("字体大小：")), 2, 0);
  pageGrid->addWidget(fontSize_, 2, 1);
  pageGrid->addWidget(Note(QStringLiteral("(可空)")), 2, 2);
  pageGrid->addWidget(new QLabel(QStringLiteral("每页行数：")), 2, 3);
  auto* rowsBox = new QHBoxLayout;
  rowsBox->addWidget(rowsPerPage_);
  rowsBox->addWidget(Note(QStringLiteral("(空为自动分页)")));
  rowsBox->addStretch();
  pageGrid->addLayout(rowsBox, 2, 4);
  pageGrid->setColumnStretch(4, 1);

  serial_ = Check(u"序号", QStringLiteral("增加序号列"));
  centred_ = Check(u"居中打印", QStringLiteral("居中打印"));
  // Ids 1 to 4 match the BorderPicture styles.
  borders_ = new QButtonGroup(page);
  auto* tableBox = new QGroupBox(QStringLiteral("表格"));
  auto* tableRow = new QHBoxLayout(tableBox);
  tableRow->addWidget(serial_);
  tableRow->addWidget(centred_);
  tableRow->addSpacing(16);
  tableRow->addWidget(new QLabel(QStringLiteral("表格线：")));
  const char16_t* borderNames[] = {u"线型1", u"类别2", u"线型3", u"线型4"};
  for (int style = 1; style <= 4; ++style) {
    QRadioButton* r = Radio(borderNames[style - 1], QString(), borders_, style);
    r->setIcon(BorderPicture(style));
    r->setIconSize(QSize(44, 14));
    tableRow->addWidget(r);
  }
  // A checked default keeps checkedId from being -1; Choices still raises anything below 1 to 1.
  borders_->button(1)->setChecked(true);
  tableRow->addStretch();

  auto* layout = new QVBoxLayout(page);
  layout->addLayout(texts);
  layout->addWidget(pageBox);
  layout->addWidget(tableBox);
  layout->addStretch();
  return page;
}

QWidget* PrintSettingsWindow::ColumnsPage() {
  auto* page = new QWidget;
  printColumns_ = new QListWidget;
  printColumns_->setObjectName(QStringLiteral("显示列表框"));
  allPrintColumns_ = Check(u"打印列全选", QStringLiteral("全选"));
  // clicked fires only on user clicks. Since TickAll blocks itemChanged, the sum list has to be
  // rebuilt here.
  connect(allPrintColumns_, &QCheckBox::clicked, this, [this](bool on) {
    TickAll(printColumns_, on);
    RebuildSumColumns();
  });
  // The select-all box is blocked while it is synced, so its own signals stay quiet.
  connect(printColumns_, &QListWidget::itemChanged, this, [this] {
    const QSignalBlocker block(allPrintColumns_);
    allPrintColumns_->setChecked(AllTicked(printColumns_));
    RebuildSumColumns();
  });
  auto* printBox = new QGroupBox(QStringLiteral("选择打印列"));
  auto* printLayout = new QVBoxLayout(printBox);
  printLayout->addWidget(printColumns_);
  printLayout->addWidget(allPrintColumns_);

  computedList_ = new QTreeWidget;
  computedList_->setObjectName(QStringLiteral("自定义列表框"));
  computedList_->setHeaderLabels({QStringLiteral("列名"), QStringLiteral("公式")});
  computedList_->setRootIsDecorated(false);
  // A right click opens ShowComputedMenu and a double click edits the clicked column.
  computedList_->setContextMenuPolicy(Qt::CustomContextMenu);
  computedList_->header()->setStretchLastSection(true);
  connect(computedList_, &QWidget::customContextMenuRequested, this,
          &PrintSettingsWindow::ShowComputedMenu);
  connect(computedList_, &QTreeWidget::itemDoubleClicked, this, [this] { ChangeComputedColumn(); });
  auto* add = new QPushButton(QStringLiteral("添加"));
  add->setObjectName(QStringLiteral("添加"));
  add->setAutoDefault(false);
  connect(add, &QPushButton::clicked, this, [this] { AddComputedColumn(); });
  // Free text; Fill puts in the default only when the box is empty.
  computedDecimals_ = Edit(u"新增列保留位数", 50);
  computedThousands_ = Check(u"列千分符选择框", QStringLiteral("千分位分隔"));
  auto* hint = Note(QStringLiteral("提示：右键选择进行修改、删除操作。"));
  hint->setWordWrap(true);

  auto* computedBox = new QGroupBox(QStringLiteral("自定义列"));
  auto* computedLayout = new QVBoxLayout(computedBox);
  computedLayout->addWidget(computedList_);
  auto* addRow = new QHBoxLayout;
  addRow->addWidget(hint, 1);
  addRow->addWidget(add);
  computedLayout->addLayout(addRow);
  auto* decimals = new QHBoxLayout;
  decimals->addWidget(new QLabel(QStringLiteral("保留位数：")));
  decimals->addWidget(computedDecimals_);
  decimals->addWidget(Note(QStringLiteral("( -3至3 )")));
  decimals->addSpacing(12);
  decimals->addWidget(computedThousands_);
  decimals->addStretch();
  computedLayout->addLayout(decimals);

  auto* layout = new QHBoxLayout(page);
  layout->addWidget(printBox, 2);
  layout->addWidget(computedBox, 3);
  return page;
}

QWidget* PrintSettingsWindow::SumsPage() {
  auto* page = new QWidget;
  extraRow_ = new QButtonGroup(page);
  auto* extraBox = new QGroupBox(QStringLiteral("合计/统计行"));
  auto* extraLayout = new QHBoxLayout(extraBox);
  // Ids are ExtraRow values, so Choices can cast checkedId straight back.
  extraLayout->addWidget(Radio(u"不打合计", QStringLiteral("不打印"), extraRow_, int(ExtraRow::None)));
  extraLayout->addWidget(Radio(u"打合计", QStringLiteral("打印合计"), extraRow_, int(ExtraRow::Count)));
  extraLayout->addWidget(Radio(u"打统计", QStringLiteral("打印统计"), extraRow_, int(ExtraRow::Sums)));
  extraLayout->addStretch();
  extraRow_->button(int(ExtraRow::None))->setChecked(true);
  // idToggled fires for the button turned off as well as the one turned on, so UpdateEnabled may
  // run twice per change.
  connect(extraRow_, &QButtonGroup::idToggled, this, [this] { UpdateEnabled(); });

  sumColumns_ = new QListWidget;
  sumColumns_->setObjectName(QStringLiteral("统计列表框"));
  allSumColumns_ = Check(u"统计列全选", QStringLiteral("全选"));
  // No rebuild is needed here: the sum ticks are only read when Choices or RebuildSumColumns runs.
  connect(allSumColumns_, &QCheckBox::clicked, this, [this](bool on) { TickAll(sumColumns_, on); });
  connect(sumColumns_, &QListWidget::itemChanged, this, [this] {
    const QSignalBlocker block(allSumColumns_);
    allSumColumns_->setChecked(AllTicked(sumColumns_));
  });
  sumDecimals_ = Edit(u"统计行保留位数", 50);
  sumThousands_ = Check(u"统计千分符选择框", QStringLiteral("千分位分隔"));
  auto* sumBox = new QGroupBox(QStringLiteral("选择统计列"));
  auto* sumLayout = new QVBoxLayout(sumBox);
  sumLayout->addWidget(sumColumns_);
  sumLayout->addWidget(allSumColumns_);
  auto* decimals = new QHBoxLayout;
  decimals->addWidget(new QLabel(QStringLiteral("保留位数:")));
  decimals->addWidget(sumDecimals_);
  decimals->addWidget(Note(QStringLiteral("( -3至3 )")));
  decimals->addSpacing(8);
  decimals->addWidget(sumThousands_);
  decimals->addStretch();
  sumLayout->addLayout(decimals);

  // Ids are ColourScheme values, which Fill and Settings map directly.
  scheme_ = new QButtonGroup(page);
  auto* colourBox = new QGroupBox(QStringLiteral("背景颜色设置"));
  auto* colourGrid = new QGridLayout(colourBox);
  colourGrid->addWidget(Radio(u"默认色", QStringLiteral("默认色"), scheme_, int(ColourScheme::Default)), 0, 0);
  colourGrid->addWidget(Radio(u"自配色", QStringLiteral("自带配色"), scheme_, int(ColourScheme::Builtin)), 0, 1);
  colourGrid->addWidget(Radio(u"自定义行", QStringLiteral("自定义行"), scheme_, int(ColourScheme::CustomRows)), 1, 0);
  colourGrid->addWidget(Radio(u"自定义列", QStringLiteral("自定义列"), scheme_, int(ColourScheme::CustomColumns)), 1, 1);
  connect(scheme_, &QButtonGroup::idToggled, this, [this] { UpdateEnabled(); });
  // The order is title, odd, even, matching the indices used by Fill and Settings.
  rowColours_ = {ColourBox(u"标题颜色"), ColourBox(u"奇行色"), ColourBox(u"偶行色")};
  columnColours_ = {ColourBox(u"标题颜色1"), ColourBox(u"奇列色"), ColourBox(u"偶列色")};
  const char16_t* rowLabels[] = {u"标题行颜色：", u"奇数行颜色：", u"偶数行颜色："};
  const char16_t* columnLabels[] = {u"标题行颜色：", u"奇数列颜色：", u"偶数列颜色："};
  // Rows 0 and 1 hold the scheme radios. Each section takes a heading and three rows, so r runs 2
  // to 6 to 10, and row 10 takes the stretch.
  int r = 2;
  auto section = [&](const QString& caption, const char16_t* const* labels,
                     const std::vector<QPushButton*>& boxes) {
    auto* heading = Note(caption);
    heading->setAlignment(Qt::AlignCenter);
    colourGrid->addWidget(heading, r++, 0, 1, 2);
    for (int i = 0; i < 3; ++i, ++r) {
      colourGrid->addWidget(new QLabel(QString::fromUtf16(labels[i])), r, 0);
      colourGrid->addWidget(boxes[std::size_t(i)], r, 1);
    }
  };
  section(QStringLiteral("---- [自定义行] ----"), rowLabels, rowColours_);
  section(QStringLiteral("---- [自定义列] ----"), columnLabels, columnColours_);
  colourGrid->setRowStretch(r, 1);

  auto* left = new QVBoxLayout;
  left->addWidget(extraBox);
  left->addWidget(sumBox, 1);
  auto* layout = new QHBoxLayout(page);
  layout->addLayout(left, 3);
  layout->addWidget(colourBox, 2);
  return page;
}

// The chosen colour lives in the button's dynamic property "colour" and shows as its background. A
// click opens the colour chooser for that button.
QPushButton* PrintSettingsWindow::ColourBox(const char16_t* name) {
  auto* box = new QPushButton;
  box->setObjectName(QString::fromUtf16(name));
  box->setFixedSize(64, 20);
  box->setAutoDefault(false);
  box->setCursor(Qt::PointingHandCursor);
  connect(box, &QPushButton::clicked, this, [this, box] { ChooseColour(box); });
  return box;
}

void PrintSettingsWindow::SetColour(QPushButton* box, int colour) {
  // The property is what Settings and ChooseColour read back. The style only displays it, and
  // greys the box while disabled.
  box->setProperty("colour", colour);
  const QColor c(ColourRed(colour), ColourGreen(colour), ColourBlue(colour));
  box->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #777; }"
                                    "QPushButton:disabled { background: #e4e4e4; border-color: #bbb; }")
                         .arg(c.name()));
}

void PrintSettingsWindow::ChooseColour(QPushButton* box) {
  // Without a colour hook the result is an invalid QColor, and any invalid result leaves the box
  // as it was.
  const int number = box->property("colour").toInt();
  const QColor chosen = dialogs_.chooseColour
                            ? dialogs_.chooseColour(this, QColor(ColourRed(number), ColourGreen(number),
                                                                 ColourBlue(number)))
                            : QColor();
  if (chosen.isValid()) SetColour(box, ColourNumber(chosen.red(), chosen.green(), chosen.blue()));
}

void PrintSettingsWindow::ChooseTitleFont() {
  // Does nothing without a font hook. Look later copies titleFont_ and titleColour_ into the job.
  if (dialogs_.chooseFont) dialogs_.chooseFont(this, titleFont_, titleColour_);
}

void PrintSettingsWindow::Fill(const PrintSettings& s) {
  title_->setText(ToQ(s.title));
  header_->setText(ToQ(s.header));
  footer_->setText(ToQ(s.footer));
  remark_->setText(ToQ(s.remark));
  // Saved indexes are clamped into range, so a stored paper number past the list selects the last
  // entry.
  paper_->setCurrentIndex(std::clamp(s.paper, 0, kPaperCount - 1));
  orientation_->button(s.landscape ? 1 : 0)->setChecked(true);
  pageNumbers_->setCurrentIndex(std::clamp(s.pageNumberPosition, 0, kPageNumberPositionCount - 1));
  fontSize_->setText(ToQ(s.fontSize));
  rowsPerPage_->setText(ToQ(s.rowsPerPage));
  serial_->setChecked(s.serialColumn);
  centred_->setChecked(s.centred);
  scheme_->button(int(s.scheme))->setChecked(true);
  const int rows[] = {s.rowTitleColour, s.oddRowColour, s.evenRowColour};
  const int columns[] = {s.columnTitleColour, s.oddColumnColour, s.evenColumnColour};
  for (std::size_t i = 0; i < 3; ++i) {
    SetColour(rowColours_[i], rows[i]);
    SetColour(columnColours_[i], columns[i]);
  }
  // The decimals boxes are not part of PrintSettings. They get the PrintChoices defaults only when
  // empty, so text the user typed survives a later Fill.
  PrintChoices defaults;
  if (computedDecimals_->text().isEmpty()) computedDecimals_->setText(ToQ(defaults.computedDecimals));
  if (sumDecimals_->text().isEmpty()) sumDecimals_->setText(ToQ(defaults.sumDecimals));
  // Called directly because checking a button that is already checked emits no toggle.
  UpdateEnabled();
}

PrintSettings PrintSettingsWindow::Settings() const {
  PrintSettings s;
  s.title = FromQ(title_->text());
  s.header = FromQ(header_->text());
  s.footer = FromQ(footer_->text());
  s.remark = FromQ(remark_->text());
  s.paper = paper_->currentIndex();
  // Printed columns, computed columns, the extra row and the border style live in PrintChoices,
  // not here.
  s.landscape = orientation_->checkedId() == 1;
  s.pageNumberPosition = pageNumbers_->currentIndex();
  s.fontSize = FromQ(fontSize_->text().trimmed());
  s.rowsPerPage = FromQ(rowsPerPage_->text().trimmed());
  s.serialColumn = serial_->isChecked();
  s.centred = centred_->isChecked();
  // With no scheme button checked, checkedId gives -1, which becomes 0.
  s.scheme = ColourScheme(std::max(0, scheme_->checkedId()));
  auto colour = [](const QPushButton* box) { return box->property("colour").toInt(); };
  s.rowTitleColour = colour(rowColours_[0]);
  s.oddRowColour = colour(rowColours_[1]);
  s.evenRowColour = colour(rowColours_[2]);
  s.columnTitleColour = colour(columnColours_[0]);
  s.oddColumnColour = colour(columnColours_[1]);
  s.evenColumnColour = colour(columnColours_[2]);
  return s;
}

PrintChoices PrintSettingsWindow::Choices() const {
  PrintChoices c;
  // Indices are positions in printColumns_, which keeps the order of source_.columns.
  for (int i = 0; i < printColumns_->count(); ++i)
    if (printColumns_->item(i)->checkState() == Qt::Checked) c.columns.push_back(i);
  c.computed = computed_;
  c.computedDecimals = FromQ(computedDecimals_->text());
  c.computedThousands = computedThousands_->isChecked();
  c.extra = ExtraRow(std::max(0, extraRow_->checkedId()));
  // Sum columns are passed only when statistics are chosen; otherwise the list stays empty.
  if (c.extra == ExtraRow::Sums) c.sumColumns = Names(sumColumns_, true);
  c.sumDecimals = FromQ(sumDecimals_->text());
  c.sumThousands = sumThousands_->isChecked();
  c.borderStyle = std::max(1, borders_->checkedId());
  return c;
}

QStringList PrintSettingsWindow::TickedPrintColumns() const {
  QStringList names;
  for (const std::string& n : Names(printColumns_, true)) names << ToQ(n);
  return names;
}

void PrintSettingsWindow::RebuildSumColumns() {
  // The ticked print columns, then the computed ones; a column offered before keeps its tick.
  const std::vector<std::string> ticked = Names(sumColumns_, true);
  QStringList offered = TickedPrintColumns();
  // Ticks match by text, so two entries with the same name share one tick.
  for (const ComputedColumn& c : computed_) offered << ToQ(c.name);
  {
    const QSignalBlocker block(sumColumns_);
    sumColumns_->clear();
    for (const QString& name : offered)
      AddTickable(sumColumns_, name,
                  std::find(ticked.begin(), ticked.end(), FromQ(name)) != ticked.end());
  }
  // Blocked so syncing the select-all box emits nothing.
  const QSignalBlocker block(allSumColumns_);
  allSumColumns_->setChecked(AllTicked(sumColumns_));
}

void PrintSettingsWindow::UpdateEnabled() {
  // Sum widgets are enabled only for the statistics row; each colour set only for its own custom
  // scheme.
  const bool sums = extraRow_->checkedId() == int(ExtraRow::Sums);
  for (QWidget* w : std::initializer_list<QWidget*>{sumColumns_, allSumColumns_, sumDecimals_, sumThousands_})
    w->setEnabled(sums);
  const int scheme = scheme_->checkedId();
  for (QPushButton* b : rowColours_) b->setEnabled(scheme == int(ColourScheme::CustomRows));
  for (QPushButton* b : columnColours_) b->setEnabled(scheme == int(ColourScheme::CustomColumns));
}

ComputedColumnWindow* PrintSettingsWindow::AddComputedColumn() {
  // Every print column name, ticked or not, plus every computed name goes to the editor.
  std::vector<std::string> existing = Names(printColumns_, false);
  for (const ComputedColumn& c : computed_) existing.push_back(c.name);
  // Not modal; this window stays usable while the editor is open. The callback appends the column
  // to computed_ and to the tree, then offers it in the sum list.
  auto* window = new ComputedColumnWindow(
      this, ws_.notices, TickedPrintColumns(), std::move(existing), false, {},
      [this](const ComputedColumn& column) {
        computed_.push_back(column);
        new QTreeWidgetItem(computedList_, {ToQ(column.name), ToQ(column.formula)});
        RebuildSumColumns();
      });
  window->show();
  return window;
}

ComputedColumnWindow* PrintSettingsWindow::ChangeComputedColumn() {
  QTreeWidgetItem* item = computedList_->currentItem();
  // Editing needs a current item that is also selected; otherwise nothing opens and null is
  // returned.
  if (!item || !item->isSelected()) return nullptr;
  const int index = computedList_->indexOfTopLevelItem(item);
  std::vector<std::string> existing = Names(printColumns_, false);
  for (int i = 0; i < int(computed_.size()); ++i)
    if (i != index) existing.push_back(computed_[std::size_t(i)].name);
  auto* window = new ComputedColumnWindow(
      this, ws_.notices, TickedPrintColumns(), std::move(existing), true,
      computed_[std::size_t(index)], [this, index](const ComputedColumn& column) {
        // The index was captured when the editor opened; this guard skips the update when
        // deletions have since shortened computed_.
        if (index >= int(computed_.size())) return;
        computed_[std::size_t(index)] = column;
        QTreeWidgetItem* row = computedList_->topLevelItem(index);
        row->setText(0, ToQ(column.name));
        row->setText(1, ToQ(column.formula));
        RebuildSumColumns();
      });
  window->show();
  return window;
}

// With no selected item, the user gets a warning and nothing is removed.
void PrintSettingsWindow::DeleteComputedColumn() {
  QTreeWidgetItem* item = computedList_->currentItem();
  if (!item || !item->isSelected()) {
    ws_.notices.ShowMessageBox("没有选择任何要删除的列名！", {MessageButtons::Ok, MessageIcon::Warning},
                               "提示");
    return;
  }
  // Tree row i and computed_[i] stay aligned, because add and delete always change both together.
  computed_.erase(computed_.begin() + computedList_->indexOfTopLevelItem(item));
  delete item;
  RebuildSumColumns();
}

void PrintSettingsWindow::ShowComputedMenu(const QPoint& at) {
  QMenu menu(this);
  menu.setObjectName(QStringLiteral("自定义列菜单"));
  QAction* change = menu.addAction(QStringLiteral("修改"), this, [this] { ChangeComputedColumn(); });
  // Edit is offered only with a selected item. Delete is always offered and warns by itself when
  // nothing is selected.
  change->setEnabled(computedList_->currentItem() && computedList_->currentItem()->isSelected());
  menu.addAction(QStringLiteral("删除"), this, &PrintSettingsWindow::DeleteComputedColumn);
  // exec blocks until the menu closes; the point is mapped from viewport coordinates to the
  // screen.
  menu.exec(computedList_->viewport()->mapToGlobal(at));
}

void PrintSettingsWindow::Refuse(const PrintProblem& problem) {
  // problem.page is a tab index, so the page holding the bad input is shown first.
  tabs_->setCurrentIndex(problem.page);
  ws_.notices.ShowMessageBox(problem.message, {MessageButtons::Ok, MessageIcon::Warning}, "提示");
  if (problem.focus == PrintProblem::Focus::Header) header_->setFocus();
  if (problem.focus == PrintProblem::Focus::Footer) footer_->setFocus();
}

std::vector<std::vector<std::string>> PrintSettingsWindow::PrintedRows() const {
  // Every row carries a check box, so the ticked rows are the ones printed.
  std::vector<std::vector<std::string>> rows;
  // Rows come from the workspace list, not the view. Their cells are picked in source_ column
  // order through listColumns.
  const int count = ws_.list.RowCount();
  for (int r = 0; r < count; ++r) {
    const FileRow row = ws_.list.Row(r);
    if (!row.ticked) continue;
    std::vector<std::string> cells;
    for (int c : source_.listColumns) cells.push_back(row.cells[std::size_t(c)]);
    rows.push_back(std::move(cells));
  }
  return rows;
}

PrintLook PrintSettingsWindow::Look(const PrintSettings& s, const PrintChoices& c) const {
  PrintLook look;
  look.paper = s.paper;
  look.landscape = s.landscape;
  look.pageNumberPosition = s.pageNumberPosition;
  look.bodyFont = source_.font;
  // A size from 1 to 200 points replaces the list font's size. Otherwise the list font is kept,
  // and gets 9 points when it has no point size (pointSizeF is at most 0).
  const double size = ToReal(s.fontSize);
  if (size >= 1 && size <= 200) look.bodyFont.setPointSizeF(size);
  else if (look.bodyFont.pointSizeF() <= 0) look.bodyFont.setPointSizeF(9);
  look.titleFont = titleFont_;
  look.titleColour = titleColour_;
  // Negative row counts become 0.
  look.rowsPerPage = static_cast<int>(std::max<std::int64_t>(0, ToInteger(s.rowsPerPage)));
  look.centred = s.centred;
  look.borderStyle = c.borderStyle;
  return look;
}

PrintPreviewWindow* PrintSettingsWindow::StartPrintPreview() {
  const PrintSettings settings = Settings();
  const PrintChoices choices = Choices();
  // The option checks run before saving, so settings that fail them are never written.
  if (auto problem = CheckPrintOptions(settings, choices)) {
    Refuse(*problem);
    return nullptr;
  }
  // A save failure only shows a tray balloon; the preview still goes ahead.
  if (save_->isChecked() && !WritePrintSettings(ws_.configFolder, settings))
    ws_.notices.TrayBalloon("保存失败", "无法写入打印配置文件，当前打印设置没有保存！",
                            BalloonIcon::Error);
  // Column checks come after the save, so the settings are kept even when the column choice is
  // refused.
  if (auto problem = CheckPrintColumns(choices)) {
    Refuse(*problem);
    return nullptr;
  }
  if (!source_.report) {
    ws_.notices.ShowMessageBox("非报表型列表框，不能预览", {MessageButtons::Ok, MessageIcon::Warning},
                               "提示");
    return nullptr;
  }

  QWidget* busy = BusyWindow(this);
  busy->show();
  // One pass for the window to appear; user input waits until the table is built.
  QPointer<PrintSettingsWindow> alive(this);
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (!alive) return nullptr;
  // Built synchronously; user input waits until this returns.
  PrintJob job{BuildPrintTable(settings, choices, source_.columns, PrintedRows()),
               Look(settings, choices)};
  delete busy;
  for (const std::string& warning : job.table.warnings)
    ws_.notices.ShowMessageBox(warning, {MessageButtons::Ok, MessageIcon::Information}, "提示");
  // A scale below 1 means the columns are wider than the paper. The user either accepts the scaled
  // print or goes back to the basic page.
  const double scale = FitScale(job);
  if (scale < 1) {
    const MessageAnswer answer = ws_.notices.ShowMessageBox(
        "列宽超过了设定纸张的宽度，确定将进行缩放打印，取消重新设置合适的纸张！",
        {MessageButtons::OkCancel, MessageIcon::Question}, "询问");
    if (answer != MessageAnswer::Ok) {
      tabs_->setCurrentIndex(kPageBasic);
      return nullptr;
    }
    job.look.scale = scale;
  }
  // The preview outlives this window.
  auto* preview = new PrintPreviewWindow(parentWidget(), std::move(job), dialogs_, ws_.notices);
  close();
  preview->show();
  return preview;
}

PrintSettingsWindow* ShowPrintSettings(QWidget* window, Workspace& ws, const PrintDialogs& dialogs) {
  // Only a direct child counts. A window that is already open keeps its current state and is not
  // refilled from the file.
  auto* shown = window->findChild<PrintSettingsWindow*>(QString(), Qt::FindDirectChildrenOnly);
  if (!shown) {
    shown = new PrintSettingsWindow(window, ws, ReadPrintSource(window), dialogs);
    PrintSettings settings;
    // If the saved file cannot be read, the constructor's defaults stay.
    if (ReadPrintSettings(ws.configFolder, settings)) shown->Fill(settings);
  }
  ShowCompanion(shown, window);
  return shown;
}

}  // namespace velnor
