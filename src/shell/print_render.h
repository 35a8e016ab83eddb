// Drawing a print table on pages: page set-up, paging, page header and footer with page
// numbers, the preview window and output to a printer or a PDF file.
#pragma once

#include <QColor>
#include <QFont>
#include <QPageLayout>
#include <QPrintPreviewDialog>

#include <functional>
#include <vector>

#include "services/print_table.h"

class QPagedPaintDevice;
class QPrinter;

namespace velnor {

class Notices;

// The dialogs a print asks through; tests replace them.
struct PrintDialogs {
  // The title's font and colour; false when cancelled.
  std::function<bool(QWidget* parent, QFont& font, QColor& colour)> chooseFont;
  // An invalid colour when cancelled.
  std::function<QColor(QWidget* parent, const QColor& current)> chooseColour;
  // The PDF file to write; empty when cancelled.
  std::function<QString(QWidget* parent)> choosePdfFile;
  // Sets up the printer; false when cancelled.
  std::function<bool(QWidget* parent, QPrinter& printer)> choosePrinter;
};
PrintDialogs SystemPrintDialogs();

// How the table goes onto paper.
struct PrintLook {
  int paper = 1;  // index into kPaperSizes
  bool landscape = false;
  int pageNumberPosition = 0;  // index into kPageNumberPositions
  QFont bodyFont;              // its point size is the table's
  QFont titleFont;
  QColor titleColour = Qt::black;
  int rowsPerPage = 0;  // data rows; 0 for as many as fit
  bool centred = false;
  int borderStyle = 1;  // 1 thin, 2 thick, 3 dashed, 4 dotted
  double scale = 1;     // below 1 when the table is shrunk to the page's width
};

struct PrintJob {
  PrintTable table;
  PrintLook look;
};

QPageLayout PrintPageLayout(const PrintLook& look);
// The scale that fits the table into the printable width: 1 when it fits as it is.
double FitScale(const PrintJob& job);

// The rows of each page, as indexes into table.rows. Every page after the first repeats the
// column headings.
std::vector<std::vector<int>> PaginatePrint(const PrintJob& job);
// Draws every page on the device, whose page layout is already set.
void PaintPrint(const PrintJob& job, QPagedPaintDevice& device);
// Writes the pages to a PDF file; the file appears whole or not at all.
bool PrintToPdf(const PrintJob& job, const QString& path);

// The preview window "打印预览" of one job; from it the job goes to a printer or a PDF file.
class PrintPreviewWindow : public QPrintPreviewDialog {
  Q_OBJECT

 public:
  PrintPreviewWindow(QWidget* parent, PrintJob job, PrintDialogs dialogs, Notices& notices);
  const PrintJob& job() const { return job_; }
  void PrintToPrinter();
  void SaveAsPdf();

 private:
  PrintJob job_;
  PrintDialogs dialogs_;
  Notices& notices_;
};

}  // namespace velnor
