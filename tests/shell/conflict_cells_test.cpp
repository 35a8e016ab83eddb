#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <cstdlib>

#include "core/preview_conflicts.h"
#include "shell/file_list_model.h"
#include "shell/file_list_view.h"
#include "shell/qt_text.h"

namespace velnor {
namespace {

// A conflicted preview cell is red with its reason as the tip; the other cells keep the view's
// colours and show their own text as the tip.
TEST(ConflictCells, RedPreviewCellWithTheReasonAsTip) {
  FileList list;
  PreviewConflicts record;
  std::vector<FileRow> rows(3);
  const char* names[] = {"a1.txt", "a2.txt", "b.txt"};
  const char* previews[] = {"same.txt", "same.txt", "c.txt"};
  for (int i = 0; i < 3; ++i) {
    rows[i].cells[kColName] = names[i];
    rows[i].cells[kColPreview] = previews[i];
    rows[i].cells[kColFolder] = "/tmp/";
  }
  list.AppendRows(rows);
  FileListModel model(list);
  model.Sync();
  record.SetConflicts({{list.IdOfRow(1), "a2.txt", "与【a1.txt】的新名称相同"}});
  // Without the record the model marks nothing.
  EXPECT_FALSE(model.data(model.index(1, kColPreview), Qt::ForegroundRole).isValid());
  model.SetConflictSource(&record);

  EXPECT_EQ(model.data(model.index(1, kColPreview), Qt::ForegroundRole).value<QColor>(),
            QColor(Qt::red));
  EXPECT_EQ(model.data(model.index(1, kColPreview), Qt::ToolTipRole).toString(),
            QStringLiteral("与【a1.txt】的新名称相同"));
  EXPECT_FALSE(model.data(model.index(0, kColPreview), Qt::ForegroundRole).isValid());
  EXPECT_EQ(model.data(model.index(0, kColPreview), Qt::ToolTipRole).toString(),
            QStringLiteral("same.txt"));
  EXPECT_FALSE(model.data(model.index(1, kColName), Qt::ForegroundRole).isValid());

  if (const char* shot = std::getenv("VELNOR_SHOT")) {
    FileListView view(&model, nullptr);
    view.resize(520, 140);
    view.show();
    QApplication::processEvents();
    view.grab().save(QString::fromUtf8(shot));
  }
}

}  // namespace
}  // namespace velnor
