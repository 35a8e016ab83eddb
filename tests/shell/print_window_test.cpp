// The print settings window, the computed-column windows, the preview and PDF output, over a
// list view of five rows.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPrinter>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "platform/fs.h"
#include "services/print_settings.h"
#include "shell/computed_column_window.h"
#include "shell/file_list_model.h"
#include "shell/file_list_view.h"
#include "shell/print_render.h"
#include "shell/print_settings_window.h"
#include "shell/qt_text.h"
#include "support/test_support.h"

namespace velnor {
namespace {

// Builds five file rows in the workspace list, puts a model and a list view over them under
// `main`, and swaps every colour, font, PDF file and printer dialog for a hook. The printing code
// can then run with no real dialog, and each test can set the hook's answer through a plain field.
class PrintWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ticked rows are indices 0, 2 and 4, so "1 KB", "300 B" and "5 KB" reach the printed
    // table. The computed-column test reads them as 1, 300 and 5: its sum of three times each is 3
    // + 900 + 15 = 918.
    const char* sizes[] = {"1 KB", "20 KB", "300 B", "4 KB", "5 KB"};
    for (int i = 0; i < 5; ++i) {
      FileRow row;
      row.cells[kColName] = "文件" + std::to_string(i + 1) + ".txt";
      row.cells[kColSize] = sizes[i];
      row.cells[kColType] = "文本文件";
      row.cells[kColFolder] = "/d/";
      // Only the ticked rows are printed, which is why the first preview holds three data rows.
      row.ticked = i != 1 && i != 3;  // rows 1, 3 and 5
      ws.list.AppendRow(row);
    }
    model = new FileListModel(ws.list, &main);
    model->Sync();
    view = new FileListView(model, &main);
    // Columns before kColAttributes stay shown and, from kColAttributes on, only the folder column
    // is shown. That leaves five visible columns, the five the print column list and
    // ReadPrintSource report.
    for (int c = kColAttributes; c < kColumnCount; ++c) view->ShowColumn(c, c == kColFolder);
    // At the rate the wide-table test states (900 wide is 225 mm), five columns of 60 take 75 mm.
    // That fits the page, so only that test meets the shrink question.
    for (int c = 0; c < kColumnCount; ++c) view->setColumnWidth(c, 60);
    // The colour hook returns whatever colourAnswer holds. Its default, an invalid QColor, acts as
    // a cancelled choice and leaves the earlier colour in place.
    dialogs.chooseColour = [this](QWidget*, const QColor&) { return colourAnswer; };
    // The font hook always accepts and gives 20 points in red, the values the preview's title font
    // is later checked against.
    dialogs.chooseFont = [](QWidget*, QFont& font, QColor& colour) {
      font.setPointSize(20);
      colour = Qt::red;
      return true;
    };
    dialogs.choosePdfFile = [this](QWidget*) { return pdfAnswer; };
    // By default the printer question is refused. The PDF test replaces this hook to send the
    // pages to a file instead.
    dialogs.choosePrinter = [](QWidget*, QPrinter&) { return false; };
  }
  // A second call while the window is open returns the same window (checked in
  // ControlsFollowEachOtherAndTheSettingsFile).
  PrintSettingsWindow* Open() { return ShowPrintSettings(&main, ws, dialogs); }
  // Defaulting T to QAbstractButton lets `Find(w, name)->click()` read briefly. A missing child is
  // recorded as a failure, but null is still returned.
  template <class T = QAbstractButton>
  T* Find(QWidget* w, const char16_t* name) {
    T* found = w->findChild<T*>(QString::fromUtf16(name));
    EXPECT_TRUE(found) << FromQ(QString::fromUtf16(name));
    return found;
  }
  // Null until a preview window has been opened under `main`, so it also proves that a refused
  // start opened nothing.
  PrintPreviewWindow* Preview() { return main.findChild<PrintPreviewWindow*>(); }
  // The latest notice (notices are taken from the recorder, so it is kept here).
  test::Notice LastMessage() {
    // Taken() empties the recorder. Without the cached `last`, a second call made to check the
    // title after the text would find no notice.
    auto taken = tw.notices.Taken();
    if (!taken.empty()) last = taken.back();
    return last;
  }
  static std::vector<std::string> Texts(const PrintRow& row) {
    std::vector<std::string> texts;
    for (const PrintCell& c : row.cells) texts.push_back(c.text);
    return texts;
  }
  // With tickedOnly, items whose check state is not Checked are skipped, so the same helper reads
  // either the offered columns or the chosen ones.
  static QStringList Items(QListWidget* list, bool tickedOnly = false) {
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
      if (!tickedOnly || list->item(i)->checkState() == Qt::Checked) items << list->item(i)->text();
    return items;
  }
  // Fills the computed-column window and presses "确定".
  bool Enter(ComputedColumnWindow* w, const std::string& name, const std::string& formula) {
    Find<QLineEdit>(w, u"新增列名")->setText(ToQ(name));
    Find<QLineEdit>(w, u"公式")->setText(ToQ(formula));
    // Accept's result says whether the entry was taken. A refused entry leaves the window open, so
    // one window can be filled again and again.
    return w->Accept();
  }

  test::TestWorkspace tw;
  Workspace& ws = tw.ws;
  QWidget main;
  // Both are owned by `main` through their parent, so the raw pointers need no deleting.
  // OnlyAListViewInTableFormPrints deletes the view itself to remove it.
  FileListModel* model;
  FileListView* view;
  PrintDialogs dialogs;
  // Left invalid until a test sets it, which the colour hook turns into a cancel.
  QColor colourAnswer;
  QString pdfAnswer;
  test::Notice last;
};

TEST_F(PrintWindowTest, TickedRowsWithTheCountRowPreviewAndPrintToPdf) {
  PrintSettingsWindow* w = Open();
  ASSERT_EQ(w->windowTitle(), QStringLiteral("打印预览设置"));
  EXPECT_EQ(Items(Find<QListWidget>(w, u"显示列表框"), true),
            (QStringList{QStringLiteral("文件名称"), QStringLiteral("文件预览"), QStringLiteral("文件大小"), QStringLiteral("文件类型"), QStringLiteral("所属目录")}));
  Find<QLineEdit>(w, u"标题")->setText(QStringLiteral("文件清单"));
  // Adds the extra count row that becomes the merged last row of the table.
  Find(w, u"打合计")->click();
  // A QPointer turns null once the window is deleted, which shows that starting the preview closed
  // the settings window.
  QPointer<PrintSettingsWindow> settings(w);
  Find(w, u"打印预览")->click();
  // Lets the deferred close and the opening of the preview window run before they are checked.
  QApplication::processEvents();

  PrintPreviewWindow* preview = Preview();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->windowTitle(), QStringLiteral("打印预览"));
  EXPECT_TRUE(settings.isNull());  // the settings window closed
  // Rows 0 to 2 come before the data: row 2 is the column heading, as the paging test shows. Data
  // starts at row 3, so three data rows plus the count row make seven.
  const PrintTable& t = preview->job().table;
  ASSERT_EQ(t.DataRowCount(), 3);
  EXPECT_EQ(t.rows[3].cells[0].text, "文件1.txt");
  EXPECT_EQ(t.rows[4].cells[0].text, "文件3.txt");
  EXPECT_EQ(t.rows[5].cells[0].text, "文件5.txt");
  // Cell 2 is the size column, since the printed order is name, preview, size, type, folder.
  EXPECT_EQ(t.rows[5].cells[2].text, "5 KB");
  ASSERT_EQ(t.rows.size(), 7u);
  EXPECT_EQ(Texts(t.rows.back()), std::vector<std::string>{" 合计共 3 条记录"});
  EXPECT_TRUE(t.rows.back().merged);
  EXPECT_EQ(PaginatePrint(preview->job()).size(), 1u);

  test::TempDir out;
  pdfAnswer = ToQ(out.path() + "/清单.pdf");
  preview->SaveAsPdf();
  const std::string pdf = test::ReadFile(out.path() + "/清单.pdf");
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_GT(pdf.size(), 1000u);
  // A written PDF is reported as a balloon, not a message box.
  EXPECT_EQ(LastMessage().kind, "balloon");
  // A folder that cannot be written to is told, and leaves nothing behind.
  pdfAnswer = ToQ(out.path() + "/无此目录/清单.pdf");
  // The target folder does not exist, so the save fails with an error notice, and the folder is
  // not created either.
  preview->SaveAsPdf();
  EXPECT_EQ(LastMessage().title, "错误");
  EXPECT_FALSE(PathExists(out.path() + "/无此目录"));

  // The printer the dialog sets up gets the same pages.
  const std::string printed = out.path() + "/printer.pdf";
  // The hook checks that the printer arrives set to a 210 by 297 mm page, then sends its output to
  // a PDF file so that no real printer is needed.
  dialogs.choosePrinter = [&](QWidget*, QPrinter& printer) {
    EXPECT_EQ(printer.pageLayout().pageSize().size(QPageSize::Millimeter).toSize(), QSize(210, 297));
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(ToQ(printed));
    return true;
  };
  // A temporary preview window over the same job prints through the replaced printer hook.
  PrintPreviewWindow(&main, preview->job(), dialogs, ws.notices).PrintToPrinter();
  EXPECT_EQ(test::ReadFile(printed).substr(0, 5), "%PDF-");

  // The settings were kept, as "保存配置" is ticked.
  PrintSettings kept;
  ASSERT_TRUE(ReadPrintSettings(ws.configFolder, kept));
  EXPECT_EQ(kept.title, "文件清单");
}

TEST_F(PrintWindowTest, ChecksStopThePreviewOnTheirPage) {
  PrintSettingsWindow* w = Open();
  auto* tabs = Find<QTabWidget>(w, u"选择夹1");
  Find<QLineEdit>(w, u"统计行保留位数")->setText(QStringLiteral("4"));
  Find<QLineEdit>(w, u"页眉")->setText(QStringLiteral("a|b|c|d"));
  // "4" lies outside -3 to 3, so this check fails first even though the header is also wrong. The
  // page holding the field is brought forward.
  EXPECT_FALSE(w->StartPrintPreview());
  EXPECT_EQ(LastMessage().text, "统计行保留位数的设置范围为-3到3之间！");
  EXPECT_EQ(LastMessage().title, "提示");
  EXPECT_EQ(tabs->currentIndex(), 2);
  // Because this refusal leaves no settings file, the digits and header checks run before the
  // settings are saved.
  EXPECT_FALSE(PathExists(PrintSettingsPath(ws.configFolder)));  // refused before saving

  // -3 is the lower edge of the range and is accepted, so the header check is reached next.
  Find<QLineEdit>(w, u"统计行保留位数")->setText(QStringLiteral("-3"));
  EXPECT_FALSE(w->StartPrintPreview());
  EXPECT_EQ(LastMessage().text, "页眉中设置的“|”不能多于3个！");
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(w->focusWidget(), Find<QLineEdit>(w, u"页眉"));

  Find<QLineEdit>(w, u"页眉")->setText(QStringLiteral("左|中|右"));
  // Unticking every print column also empties the sum list, which offers only ticked print
  // columns.
  Find(w, u"打印列全选")->click();  // unticks every column
  EXPECT_TRUE(Items(Find<QListWidget>(w, u"统计列表框")).isEmpty());
  EXPECT_FALSE(w->StartPrintPreview());
  EXPECT_EQ(LastMessage().text, "没有选择要进行打印的列！");
  EXPECT_EQ(tabs->currentIndex(), 1);
  // The settings file now exists, so saving happens after the header check and before the
  // print-column check.
  EXPECT_TRUE(PathExists(PrintSettingsPath(ws.configFolder)));  // saved before this check

  Find(w, u"打印列全选")->click();
  // Sums are switched on while no sum column is ticked, which brings up the last refusal, on the
  // third page.
  Find(w, u"打统计")->click();
  EXPECT_FALSE(w->StartPrintPreview());
  EXPECT_EQ(LastMessage().text, "没有选择要进行统计的列！");
  EXPECT_EQ(tabs->currentIndex(), 2);
  EXPECT_FALSE(Preview());
}

TEST_F(PrintWindowTest, ComputedColumnsThroughTheirWindows) {
  PrintSettingsWindow* w = Open();
  auto* list = Find<QTreeWidget>(w, u"自定义列表框");
  auto* sums = Find<QListWidget>(w, u"统计列表框");

  // Returns the open formula window. The refusals below are all entered into this same window.
  ComputedColumnWindow* add = w->AddComputedColumn();
  ASSERT_EQ(add->windowTitle(), QStringLiteral("公式设置"));
  struct Refusal {
    const char* name;
    const char* formula;
    const char* text;
    const char* title;
  } refusals[] = {
      {"", "1", "自定义列标题或者公式填写错误！", "提示"},
      {"两倍", "", "自定义列标题或者公式填写错误！", "提示"},
      {"两倍", "[a]+", "公式设置有误！", "提示"},
      {"两倍", "system(\"rm -rf ~\")", "公式设置有误！", "提示"},
      {"文件名称", "1", "存在同名列！", "错误"},
  };
  // Each refusal leaves the window open with its notice, so the loop reuses `add`.
  for (const Refusal& r : refusals) {
    EXPECT_FALSE(Enter(add, r.name, r.formula)) << r.formula;
    EXPECT_EQ(LastMessage().text, r.text) << r.formula;
    EXPECT_EQ(LastMessage().title, r.title) << r.formula;
  }
  // Choosing a column writes its reference at the end.
  Find<QLineEdit>(add, u"公式")->setText(QStringLiteral("2*"));
  auto* columns = Find<QComboBox>(add, u"列内容");
  ASSERT_EQ(columns->count(), 5);
  columns->setCurrentIndex(2);
  // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
  // signal is emitted by hand. Item 2 is the size column.
  emit columns->activated(2);
  EXPECT_EQ(Find<QLineEdit>(add, u"公式")->text(), QStringLiteral("2*[文件大小]"));
  Find<QLineEdit>(add, u"新增列名")->setText(QStringLiteral("两倍"));
  QPointer<ComputedColumnWindow> closed(add);
  EXPECT_TRUE(add->Accept());
  // The accepted window is deleted later, so events must run before the QPointer reads null.
  QApplication::processEvents();
  EXPECT_TRUE(closed.isNull());
  ASSERT_EQ(list->topLevelItemCount(), 1);
  EXPECT_EQ(list->topLevelItem(0)->text(1), QStringLiteral("2*[文件大小]"));
  // A new computed column is appended to the sum list as well.
  EXPECT_EQ(Items(sums).back(), QStringLiteral("两倍"));

  // A formula may name another computed column, here the one just added.
  ASSERT_TRUE(Enter(w->AddComputedColumn(), "加一", "[两倍]+1"));
  EXPECT_FALSE(Enter(w->AddComputedColumn(), "两倍", "1"));
  EXPECT_EQ(LastMessage().text, "存在同名列！");

  // Changing: nothing selected, nothing to change; the same name is kept without a clash.
  EXPECT_FALSE(w->ChangeComputedColumn());
  list->setCurrentItem(list->topLevelItem(0));
  ComputedColumnWindow* change = w->ChangeComputedColumn();
  ASSERT_TRUE(change);
  EXPECT_EQ(change->windowTitle(), QStringLiteral("修改公式设置"));
  EXPECT_EQ(Find<QLineEdit>(change, u"公式")->text(), QStringLiteral("2*[文件大小]"));
  // The change window titles its refusals differently from the add window: a bad formula here
  // comes under 错误, while renaming onto another computed column's name comes under 警告.
  EXPECT_FALSE(Enter(change, "两倍", "(1"));
  EXPECT_EQ(LastMessage().title, "错误");
  EXPECT_FALSE(Enter(change, "加一", "1"));
  EXPECT_EQ(LastMessage().title, "警告");
  EXPECT_FALSE(Enter(change, "", "1"));
  EXPECT_EQ(LastMessage().title, "错误");
  // Keeping the column's own name is no clash. Only the formula changes.
  EXPECT_TRUE(Enter(change, "两倍", "3*[文件大小]"));
  EXPECT_EQ(w->ComputedColumns()[0].formula, "3*[文件大小]");

  // The sum row adds the computed cells: (1 + 300 + 5) × 3, then + 1 each.
  sums->item(sums->count() - 1)->setCheckState(Qt::Checked);  // 加一
  sums->item(sums->count() - 2)->setCheckState(Qt::Checked);  // 两倍
  Find(w, u"打统计")->click();
  Find<QLineEdit>(w, u"新增列保留位数")->setText(QStringLiteral("0"));
  Find<QLineEdit>(w, u"统计行保留位数")->setText(QStringLiteral("1"));
  Find<QCheckBox>(w, u"统计千分符选择框")->setChecked(true);
  PrintChoices c = w->Choices();
  EXPECT_EQ(c.sumColumns, (std::vector<std::string>{"两倍", "加一"}));

  // Deleting: nothing selected is told; the selected column leaves the sum list too.
  list->clearSelection();
  w->DeleteComputedColumn();
  EXPECT_EQ(LastMessage().text, "没有选择任何要删除的列名！");
  // Row 1 is 加一. Deleting it also removes it from the sum list, leaving 两倍 as the only computed
  // column.
  list->setCurrentItem(list->topLevelItem(1));
  w->DeleteComputedColumn();
  EXPECT_EQ(list->topLevelItemCount(), 1);
  EXPECT_FALSE(Items(sums).contains(QStringLiteral("加一")));

  PrintPreviewWindow* preview = w->StartPrintPreview();
  ASSERT_TRUE(preview);
  const PrintTable& t = preview->job().table;
  // With 0 digits for computed columns, row 3 holds 1 × 3 = 3 and row 4 holds 300 × 3 = 900.
  EXPECT_EQ(Texts(t.rows[3]).back(), "3");
  EXPECT_EQ(Texts(t.rows[4]).back(), "900");
  // The sum is 3 + 900 + 15 = 918, shown with one digit as "918.0". The thousands mark does not
  // show below 1000, and the columns not summed show dashes.
  EXPECT_EQ(Texts(t.rows.back()),
            (std::vector<std::string>{"统计", "-----", "-----", "-----", "-----", "918.0"}));
}

TEST_F(PrintWindowTest, ControlsFollowEachOtherAndTheSettingsFile) {
  PrintSettings stored;
  stored.title = "标题";
  stored.header = "左|右";
  stored.paper = 6;
  stored.landscape = true;
  stored.pageNumberPosition = 2;
  stored.fontSize = "12";
  stored.rowsPerPage = "30";
  stored.serialColumn = true;
  stored.centred = false;
  stored.scheme = ColourScheme::CustomColumns;
  stored.evenColumnColour = ColourNumber(10, 20, 30);
  // The settings file is written before the window opens, so the window must load every field from
  // it.
  ASSERT_TRUE(WritePrintSettings(ws.configFolder, stored));

  PrintSettingsWindow* w = Open();
  EXPECT_EQ(Open(), w);  // one window at a time
  // Every stored field comes back unchanged through the window's controls.
  EXPECT_EQ(w->Settings(), stored);
  EXPECT_TRUE(Find(w, u"纸张方向1")->isChecked());
  EXPECT_EQ(Find<QComboBox>(w, u"纸张")->currentText(), QStringLiteral("十六开(146x215毫米)"));

  // Colour boxes belong to their scheme.
  auto enabled = [&](const char16_t* name) { return Find<QWidget>(w, name)->isEnabled(); };
  // The CustomColumns scheme enables only the column colour boxes. 自定义行 enables the row boxes
  // instead, and 自配色 disables both kinds.
  EXPECT_TRUE(enabled(u"偶列色"));
  EXPECT_FALSE(enabled(u"奇行色"));
  Find(w, u"自定义行")->click();
  EXPECT_TRUE(enabled(u"奇行色"));
  EXPECT_FALSE(enabled(u"标题颜色1"));
  Find(w, u"自配色")->click();
  EXPECT_FALSE(enabled(u"奇行色"));
  EXPECT_FALSE(enabled(u"偶列色"));
  Find(w, u"自定义行")->click();
  colourAnswer = QColor(1, 2, 3);
  Find(w, u"偶行色")->click();
  EXPECT_EQ(w->Settings().evenRowColour, ColourNumber(1, 2, 3));
  // An invalid colour from the hook counts as a cancel, so the earlier even-row colour stays.
  colourAnswer = QColor();  // cancelled
  Find(w, u"偶行色")->click();
  EXPECT_EQ(w->Settings().evenRowColour, ColourNumber(1, 2, 3));

  // The sum controls follow the extra-row choice.
  EXPECT_FALSE(enabled(u"统计列表框"));
  Find(w, u"打统计")->click();
  EXPECT_TRUE(enabled(u"统计列表框") && enabled(u"统计列全选") && enabled(u"统计行保留位数"));
  Find(w, u"打合计")->click();
  EXPECT_FALSE(enabled(u"统计列全选"));

  // The sum list offers the ticked print columns and keeps ticks across a rebuild.
  auto* printColumns = Find<QListWidget>(w, u"显示列表框");
  auto* sums = Find<QListWidget>(w, u"统计列表框");
  Find(w, u"打统计")->click();
  Find(w, u"统计列全选")->click();
  EXPECT_EQ(Items(sums, true).size(), 5);
  // Unticking 文件预览 clears the select-all box and drops that column from the sum list, while the
  // other sum ticks stay.
  printColumns->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_FALSE(Find<QCheckBox>(w, u"打印列全选")->isChecked());
  EXPECT_EQ(Items(sums, true),
            (QStringList{QStringLiteral("文件名称"), QStringLiteral("文件大小"), QStringLiteral("文件类型"), QStringLiteral("所属目录")}));
  printColumns->item(1)->setCheckState(Qt::Checked);
  EXPECT_TRUE(Find<QCheckBox>(w, u"打印列全选")->isChecked());
  EXPECT_EQ(Items(sums).at(1), QStringLiteral("文件预览"));
  // A column that is re-ticked returns to its old place in the sum list, but unticked.
  EXPECT_EQ(sums->item(1)->checkState(), Qt::Unchecked);

  // The title font comes from the font dialog.
  Find(w, u"字体")->click();
  Find(w, u"打印预览")->click();
  PrintPreviewWindow* preview = Preview();
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->job().look.titleFont.pointSize(), 20);
  EXPECT_EQ(preview->job().look.titleColour, QColor(Qt::red));
  EXPECT_EQ(preview->job().look.rowsPerPage, 30);
  // The stored font size "12" becomes the body font, and serialColumn adds 序号 as the first printed
  // column.
  EXPECT_EQ(preview->job().look.bodyFont.pointSizeF(), 12);
  EXPECT_EQ(preview->job().table.columns[0].header, "序号");
}

TEST_F(PrintWindowTest, WideTablesAskToShrinkAndPagesRepeatTheHeadings) {
  view->setColumnWidth(kColName, 900);  // 225 mm on a 190 mm wide page
  // Cancelling the shrink question sends the user back to page 0 to choose other paper.
  tw.notices.answer = MessageAnswer::Cancel;
  PrintSettingsWindow* w = Open();
  Find<QTabWidget>(w, u"选择夹1")->setCurrentIndex(2);
  EXPECT_FALSE(w->StartPrintPreview());
  EXPECT_EQ(LastMessage().title, "询问");
  EXPECT_EQ(LastMessage().text,
            "列宽超过了设定纸张的宽度，确定将进行缩放打印，取消重新设置合适的纸张！");
  EXPECT_EQ(Find<QTabWidget>(w, u"选择夹1")->currentIndex(), 0);

  tw.notices.answer = MessageAnswer::Ok;
  // Two rows a page over three data rows gives two pages.
  Find<QLineEdit>(w, u"行数")->setText(QStringLiteral("2"));
  PrintPreviewWindow* preview = w->StartPrintPreview();
  ASSERT_TRUE(preview);
  PrintJob job = preview->job();
  EXPECT_LT(job.look.scale, 1.0);
  // After the user agrees to shrink, the scaled total width comes to 1900 within 1.
  EXPECT_NEAR(FitScale(job) * job.table.TotalWidth(), 1900, 1);
  // Two data rows a page; every page begins with the column headings.
  std::vector<std::vector<int>> pages = PaginatePrint(job);
  ASSERT_EQ(pages.size(), 2u);
  // The second page holds the heading row (index 2) and the third data row (index 5).
  EXPECT_EQ(pages[1], (std::vector<int>{2, 5}));

  // Without a row limit, a long list flows onto pages by height.
  job.look.rowsPerPage = 0;
  for (int i = 0; i < 200; ++i) job.table.rows.insert(job.table.rows.begin() + 4, job.table.rows[3]);
  pages = PaginatePrint(job);
  EXPECT_GT(pages.size(), 2u);
  for (std::size_t p = 1; p < pages.size(); ++p) EXPECT_EQ(pages[p].front(), 2);
}

TEST_F(PrintWindowTest, OnlyAListViewInTableFormPrints) {
  // Reads the columns from the list view under `main`: the five shown columns.
  PrintSource notReport = ReadPrintSource(&main);
  ASSERT_EQ(notReport.columns.size(), 5u);
  notReport.report = false;
  // Built straight from the changed source rather than through ShowPrintSettings, so the report
  // flag reaches the window.
  auto* w = new PrintSettingsWindow(&main, ws, notReport, dialogs);
  EXPECT_FALSE(w->StartPrintPreview());
  EXPECT_EQ(LastMessage().text, "非报表型列表框，不能预览");
  EXPECT_FALSE(Preview());
  // Without any list view there are no columns to choose.
  delete view;
  EXPECT_TRUE(ReadPrintSource(&main).columns.empty());
}

}  // namespace
}  // namespace velnor
