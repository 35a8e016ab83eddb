/*
 * Lays a print table out on paper pages and draws it. Geometry turns the job's fonts and page size
 * into tenths of a millimetre, divided by the job's scale. PaginatePrint uses those row heights to
 * split the rows into pages. PaintPrint builds the same Geometry, runs the paging again and draws
 * each page, then adds the footer and page-number bands. PrintToPdf and PrintPreviewWindow hand
 * PaintPrint a PDF writer or a printer. Paging and painting both measure with Geometry, so a row
 * lands on the page where its height was counted.
 */
#include "shell/print_render.h"

#include <QAction>
#include <QColorDialog>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>

#include <algorithm>
#include <cmath>

#include "core/notices.h"
#include "shell/qt_text.h"

namespace velnor {
namespace {

// The page is laid out in tenths of a millimetre, the unit of the table's column widths.
constexpr double kTenthsPerPoint = 254.0 / 72.0;
// Inset of cell, band and remark text from its edges, in tenths of a millimetre (0.8 mm).
constexpr double kPadding = 8;
// Left, top, right and bottom page margins in millimetres.
constexpr QMarginsF kMarginsMm(10, 12, 10, 12);

// Sets the font's pixel size so that one pixel is a tenth of a millimetre. For example, 9 pt ×
// 254/72 = 31.75, which rounds to 32. A font sized in pixels is first read at 96 dpi, so 12 px
// becomes 9 pt. The result is never below 1.
QFont InTenths(const QFont& font) {
  QFont f = font;
  double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 72.0 / 96.0;
  f.setPixelSize(std::max(1, int(std::lround(points * kTenthsPerPoint))));
  return f;
}

QColor Colour(int number) {
  return QColor(ColourRed(number), ColourGreen(number), ColourBlue(number));
}

// Any alignment other than Right or Centre prints at the left.
Qt::Alignment Align(CellAlign align) {
  switch (align) {
    case CellAlign::Right: return Qt::AlignRight | Qt::AlignVCenter;
    case CellAlign::Centre: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

// Everything the pages need to know of sizes, in tenths of a millimetre before scaling.
struct Geometry {
  // A row is 1.6 line heights of the body font, rounded up. A scale of 0 or less counts as 1.
  // Dividing by the scale gives a shrunk table more room in its own units: a 190 mm paint width at
  // scale 0.5 is 3800 tenths. Centring never gives a negative x for a table wider than the page.
  // Page-number positions 1 to 3 take a top band, 4 and up a bottom band, and 0 takes none. The
  // footer needs one more bottom row.
  explicit Geometry(const PrintJob& job) : table(job.table), look(job.look) {
    body = InTenths(look.bodyFont);
    heads = body;
    heads.setBold(true);
    title = InTenths(look.titleFont);
    rowHeight = std::ceil(QFontMetricsF(body).height() * 1.6);
    const QRectF paint = PrintPageLayout(look).paintRect(QPageLayout::Millimeter);
    const double scale = look.scale > 0 ? look.scale : 1;
    pageWidth = paint.width() * 10 / scale;
    pageHeight = paint.height() * 10 / scale;
    tableWidth = table.TotalWidth();
    tableX = look.centred ? std::max(0.0, (pageWidth - tableWidth) / 2) : 0;
    const bool numberTop = look.pageNumberPosition >= 1 && look.pageNumberPosition <= 3;
    const bool numberBottom = look.pageNumberPosition >= 4;
    topBand = numberTop ? rowHeight : 0;
    bottomBand = (table.footerParts.empty() ? 0 : rowHeight) + (numberBottom ? rowHeight : 0);
    double x = tableX;
    for (const PrintColumn& c : table.columns) {
      columnX.push_back(x);
      x += c.width;
    }
  }

  // A height of 0 makes PaginatePrint skip the row. That happens for a title with no text and for
  // a header with no cells. A title gets at least three rows.
  double RowHeight(const PrintRow& row) const {
    switch (row.kind) {
      case PrintRowKind::Title:
        if (row.cells.empty() || row.cells[0].text.empty()) return 0;
        return std::max(3 * rowHeight, std::ceil(QFontMetricsF(title).height() * 1.3));
      case PrintRowKind::Header:
        return row.cells.empty() ? 0 : rowHeight;
      case PrintRowKind::Remark:
        return RemarkRect(row, 0).height();
      default:
        return rowHeight;
    }
  }

  // The remark box is at least 200 tenths (20 mm) wide even under a narrow table, and at least one
  // row high. Its height comes from the word-wrapped text. The row must have a first cell.
  QRectF RemarkRect(const PrintRow& row, double y) const {
    const double w = std::max(tableWidth, 200.0) - 2 * kPadding;
    QRectF text = QFontMetricsF(body).boundingRect(QRectF(0, 0, w, 1e6), Qt::TextWordWrap,
                                                   ToShownQ(row.cells[0].text));
    return QRectF(tableX, y, w + 2 * kPadding, std::max(rowHeight, text.height() + 2 * kPadding));
  }

  double TableHeight() const { return pageHeight - topBand - bottomBand; }

  const PrintTable& table;
  const PrintLook& look;
  QFont body, heads, title;
  double rowHeight = 0;
  double pageWidth = 0, pageHeight = 0;
  double tableWidth = 0, tableX = 0;
  double topBand = 0, bottomBand = 0;
  std::vector<double> columnX;
};

// Up to three texts spread over a width: one centred, two at the ends, three at the ends and
// the middle.
void Spread(QPainter& p, const QRectF& band, const std::vector<QString>& parts) {
  // Every part is drawn across the whole inner band with its own alignment; only its text length
  // is limited.
  static const Qt::Alignment kOne[] = {Qt::AlignHCenter};
  static const Qt::Alignment kTwo[] = {Qt::AlignLeft, Qt::AlignRight};
  static const Qt::Alignment kThree[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
  const Qt::Alignment* at = parts.size() == 1 ? kOne : parts.size() == 2 ? kTwo : kThree;
  const QRectF inner = band.adjusted(kPadding, 0, -kPadding, 0);
  // The share divides by the full count, so with more than three parts the first three get
  // narrower shares and the rest are not drawn.
  const double share = inner.width() / double(std::max<std::size_t>(parts.size(), 1));
  for (std::size_t i = 0; i < parts.size() && i < 3; ++i) {
    // Each part keeps to its share, so a long one cannot run over its neighbours.
    const QString text = QFontMetricsF(p.font()).elidedText(parts[i], Qt::ElideRight, share);
    p.drawText(inner, int(at[i] | Qt::AlignVCenter), text);
  }
}

// Style 2 draws 0.5 mm lines and every other style 0.2 mm. Style 3 is dashed, 4 is dotted, and any
// other value is solid.
QPen BorderPen(int style) {
  QPen pen(Qt::black);
  pen.setWidthF(style == 2 ? 5 : 2);
  if (style == 3) pen.setStyle(Qt::DashLine);
  if (style == 4) pen.setStyle(Qt::DotLine);
  return pen;
}

// A negative background leaves the cell unfilled. The border is drawn after the fill so the fill
// cannot cover it.
void PaintCell(QPainter& p, const QRectF& rect, const PrintCell& cell, Qt::Alignment align,
               const QPen& border) {
  if (cell.background >= 0) p.fillRect(rect, Colour(cell.background));
  p.setPen(border);
  p.drawRect(rect);
  p.setPen(Qt::black);
  const QRectF inner = rect.adjusted(kPadding, 0, -kPadding, 0);
  p.drawText(inner, int(align),
             QFontMetricsF(p.font()).elidedText(ToShownQ(cell.text), Qt::ElideRight, inner.width()));
}

// Title, header and remark rows span the table and return early. Column-heading rows use the bold
// font and centred cells. A merged row prints its first cell across the full width. Cells beyond
// the table's columns are not drawn.
void PaintRow(QPainter& p, const Geometry& g, const PrintRow& row, double y, double h) {
  const QRectF full(g.tableX, y, g.tableWidth, h);
  const QPen border = BorderPen(g.look.borderStyle);
  switch (row.kind) {
    case PrintRowKind::Title:
      p.setFont(g.title);
      p.setPen(g.look.titleColour);
      p.drawText(full, int(Qt::AlignCenter), ToShownQ(row.cells[0].text));
      return;
    case PrintRowKind::Header: {
      p.setFont(g.body);
      p.setPen(Qt::black);
      std::vector<QString> parts;
      for (const PrintCell& c : row.cells) parts.push_back(ToShownQ(c.text));
      Spread(p, full, parts);
      return;
    }
    case PrintRowKind::Remark:
      p.setFont(g.body);
      p.setPen(Qt::black);
      p.drawText(g.RemarkRect(row, y).adjusted(kPadding, kPadding, -kPadding, -kPadding),
                 int(Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap), ToShownQ(row.cells[0].text));
      return;
    default:
      break;
  }
  const bool heads = row.kind == PrintRowKind::ColumnHeads;
  p.setFont(heads ? g.heads : g.body);
  if (row.merged) {
    PaintCell(p, full, row.cells[0], Qt::AlignLeft | Qt::AlignVCenter, border);
    return;
  }
  for (std::size_t c = 0; c < row.cells.size() && c < g.table.columns.size(); ++c) {
    const QRectF rect(g.columnX[c], y, g.table.columns[c].width, h);
    PaintCell(p, rect, row.cells[c],
              heads ? Qt::Alignment(Qt::AlignCenter) : Align(g.table.columns[c].align), border);
  }
}

QString PageNumberText(int page, int pages) {
  return QStringLiteral("第 %1 页，共 %2 页").arg(page).arg(pages);
}

}  // namespace

// If the colour step after the font dialog is cancelled, the new font is still kept with the old
// colour.
PrintDialogs SystemPrintDialogs() {
  PrintDialogs d;
  d.chooseFont = [](QWidget* parent, QFont& font, QColor& colour) {
    QFontDialog dialog(font, parent);
    dialog.setObjectName(QStringLiteral("选择字体对话框"));
    dialog.setWindowTitle(QStringLiteral("字体"));
    if (dialog.exec() != QDialog::Accepted) return false;
    font = dialog.selectedFont();
    // The font dialog has no colour of its own; the title's colour is asked next.
    QColor chosen = QColorDialog::getColor(colour, parent, QStringLiteral("标题颜色"));
    if (chosen.isValid()) colour = chosen;
    return true;
  };
  d.chooseColour = [](QWidget* parent, const QColor& current) {
    return QColorDialog::getColor(current, parent, QStringLiteral("选择颜色"));
  };
  d.choosePdfFile = [](QWidget* parent) {
    QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("保存为PDF文件"), QString(),
                                                QStringLiteral("PDF文件 (*.pdf)"));
    // For example, "list" becomes "list.pdf", while "LIST.PDF" is kept as it is.
    if (!path.isEmpty() && !path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
      path += QStringLiteral(".pdf");
    return path;
  };
  d.choosePrinter = [](QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
  };
  return d;
}

QPageLayout PrintPageLayout(const PrintLook& look) {
  // A paper index out of range picks the first or the last size.
  const PaperSize& paper = kPaperSizes[std::clamp(look.paper, 0, kPaperCount - 1)];
  QPageSize size(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter, ToQ(paper.caption));
  return QPageLayout(size, look.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     kMarginsMm, QPageLayout::Millimeter);
}

// Measures against the unscaled printable width. For example, 190 mm gives 1900 tenths; a
// 2500-tenth table gets 0.76, and a 1500-tenth one gets 1.
double FitScale(const PrintJob& job) {
  const double available = PrintPageLayout(job.look).paintRect(QPageLayout::Millimeter).width() * 10;
  const int total = job.table.TotalWidth();
  return total > available ? available / total : 1.0;
}

std::vector<std::vector<int>> PaginatePrint(const PrintJob& job) {
  const Geometry g(job);
  const PrintTable& t = job.table;
  const double room = g.TableHeight();
  // Starts with one empty page, so an empty table still yields one page.
  std::vector<std::vector<int>> pages(1);
  double y = 0;
  int headsRow = -1;
  int dataOnPage = 0;
  auto add = [&](int r, double h) {
    pages.back().push_back(r);
    y += h;
  };
  for (int r = 0; r < int(t.rows.size()); ++r) {
    const PrintRow& row = t.rows[r];
    const double h = g.RowHeight(row);
    if (h <= 0) continue;
    // A page counts as full only once it holds a row, so a row taller than the page still goes
    // alone onto a fresh page instead of looping.
    const bool full = y + h > room && !pages.back().empty();
    switch (row.kind) {
      case PrintRowKind::ColumnHeads:
        // The latest column-heading row is remembered and repeated at the top of each page that a
        // data or extra row opens. Title, header and heading rows never start a page themselves.
        headsRow = r;
        [[fallthrough]];
      case PrintRowKind::Title:
      case PrintRowKind::Header:
        add(r, h);
        break;
      case PrintRowKind::Data:
      case PrintRowKind::Extra: {
        // Only data rows count toward rowsPerPage; extra rows start a page only when it is full.
        // For example, with 2 per page, rows heads, d, d, d become [heads, d, d] and [heads, d].
        const bool counted = row.kind == PrintRowKind::Data && job.look.rowsPerPage > 0 &&
                             dataOnPage >= job.look.rowsPerPage;
        if (full || counted) {
          pages.emplace_back();
          y = 0;
          dataOnPage = 0;
          if (headsRow >= 0) add(headsRow, g.RowHeight(t.rows[headsRow]));
        }
        add(r, h);
        if (row.kind == PrintRowKind::Data) ++dataOnPage;
        break;
      }
      case PrintRowKind::Remark:
        // A remark opens a new page without repeating the column headings.
        if (full) {
          pages.emplace_back();
          y = 0;
        }
        add(r, h);
        break;
    }
  }
  return pages;
}

void PaintPrint(const PrintJob& job, QPagedPaintDevice& device) {
  const Geometry g(job);
  const std::vector<std::vector<int>> pages = PaginatePrint(job);
  QPainter p;
  if (!p.begin(&device)) return;
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // Turns tenths of a millimetre into device pixels and applies the shrink. For example, at 600
  // dpi and scale 1 this is 600/254 ≈ 2.36 pixels per tenth.
  const double unit = device.logicalDpiY() / 254.0 * (job.look.scale > 0 ? job.look.scale : 1);
  std::vector<QString> footer;
  for (const std::string& part : job.table.footerParts) footer.push_back(ToQ(part));
  const int position = job.look.pageNumberPosition;
  // Positions 1 and 4 map to slot 0 (left), 2 and 5 to 1 (centre), 3 and 6 to 2 (right).
  const int numberSlot = position == 0 ? -1 : (position - 1) % 3;  // left, centre, right

  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (i > 0) device.newPage();
    p.resetTransform();
    p.scale(unit, unit);
    // Rows start below the top page-number band, whose height is 0 when numbers are not at the
    // top.
    double y = g.topBand;
    for (int r : pages[i]) {
      const PrintRow& row = job.table.rows[std::size_t(r)];
      const double h = g.RowHeight(row);
      PaintRow(p, g, row, y, h);
      y += h;
    }

    p.setFont(g.body);
    p.setPen(Qt::black);
    // The band is no wider than the page, so a table wider than the page does not push footer text
    // off it.
    const QRectF band(g.tableX, 0, std::min(g.tableWidth, g.pageWidth), g.rowHeight);
    // The footer takes the first bottom row and bottom page numbers go in the row below it.
    double bottom = g.pageHeight - g.bottomBand;
    if (!footer.empty()) {
      Spread(p, band.translated(0, bottom), footer);
      bottom += g.rowHeight;
    }
    if (numberSlot >= 0) {
      std::vector<QString> numbers(3);
      numbers[std::size_t(numberSlot)] = PageNumberText(int(i) + 1, int(pages.size()));
      Spread(p, position <= 3 ? band : band.translated(0, bottom), numbers);
    }
  }
  p.end();
}

bool PrintToPdf(const PrintJob& job, const QString& path) {
  // QSaveFile writes to a temporary file and only commit() puts it in place. A failed paint or
  // write leaves any earlier file untouched.
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  {
    // The writer sits in its own scope so it finishes the PDF before the commit.
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setCreator(QStringLiteral("批量更名Velnor"));
    writer.setTitle(ToQ(job.table.rows.empty() ? std::string() : job.table.rows[0].cells[0].text));
    writer.setPageLayout(PrintPageLayout(job.look));
    PaintPrint(job, writer);
  }
  return file.commit();
}

PrintPreviewWindow::PrintPreviewWindow(QWidget* parent, PrintJob job, PrintDialogs dialogs,
                                       Notices& notices)
    : QPrintPreviewDialog(parent),
      job_(std::move(job)),
      dialogs_(std::move(dialogs)),
      notices_(notices) {
  setObjectName(QStringLiteral("打印预览"));
  setWindowTitle(QStringLiteral("打印预览"));
  // The window deletes itself when closed, so the job and dialogs it holds go with it.
  setAttribute(Qt::WA_DeleteOnClose);
  printer()->setPageLayout(PrintPageLayout(job_.look));
  connect(this, &QPrintPreviewDialog::paintRequested, this,
          [this](QPrinter* printer) { PaintPrint(job_, *printer); });

  // Printing goes through this window's own commands, which keep the job's page set-up.
  if (auto* bar = findChild<QToolBar*>()) {
    // The stock print and page-setup actions are found by their translated texts. They are hidden
    // so that printing goes through PrintToPrinter, which applies the job's page layout.
    const QString builtIn[] = {QCoreApplication::translate("QPrintPreviewDialog", "Print"),
                               QCoreApplication::translate("QPrintPreviewDialog", "Page setup")};
    for (QAction* a : bar->actions())
      if (a->text() == builtIn[0] || a->text() == builtIn[1]) a->setVisible(false);
    bar->addSeparator();
    QAction* print = bar->addAction(QIcon::fromTheme(QStringLiteral("document-print")),
                                    QStringLiteral("打印..."), this, &PrintPreviewWindow::PrintToPrinter);
    print->setObjectName(QStringLiteral("打印"));
    QAction* pdf = bar->addAction(QIcon::fromTheme(QStringLiteral("document-save-as")),
                                  QStringLiteral("保存为PDF..."), this, &PrintPreviewWindow::SaveAsPdf);
    pdf->setObjectName(QStringLiteral("保存为PDF"));
  }
}

void PrintPreviewWindow::PrintToPrinter() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageLayout(PrintPageLayout(job_.look));
  printer.setDocName(ToQ(job_.table.rows.empty() ? std::string() : job_.table.rows[0].cells[0].text));
  // With no printer dialog set, or on cancel, nothing is printed.
  if (!dialogs_.choosePrinter || !dialogs_.choosePrinter(this, printer)) return;
  PaintPrint(job_, printer);
}

void PrintPreviewWindow::SaveAsPdf() {
  const QString path = dialogs_.choosePdfFile ? dialogs_.choosePdfFile(this) : QString();
  if (path.isEmpty()) return;
  // Success shows a tray balloon naming the file; failure shows an error box with the path.
  if (PrintToPdf(job_, path)) {
    notices_.TrayBalloon("打印", "列表已保存为PDF文件：" + FromQ(path), BalloonIcon::Information);
  } else {
    notices_.ShowMessageBox("无法写入PDF文件：" + FromQ(path),
                            {MessageButtons::Ok, MessageIcon::Error}, "错误");
  }
}

}  // namespace velnor
