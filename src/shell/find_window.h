// The find window "查找表项": which column, the matching modes and the text; "查找" searches on a
// worker from the row after the last one found. Closing it only hides it.
#pragma once

#include <QWidget>

#include <functional>

#include "core/list_commands.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace velnor {

class FindWindow : public QWidget {
  Q_OBJECT

 public:
  explicit FindWindow(QWidget* parent);

  FindOptions Options() const;
  // The 1-based row found last; 0 starts the next search at the top.
  int lastFoundRow() const { return lastFoundRow_; }
  void SetLastFoundRow(int row) { lastFoundRow_ = row; }

 signals:
  void findRequested();

 private:
  QComboBox* column_;
  QCheckBox* allColumns_;
  QCheckBox* wildcard_;
  QCheckBox* regex_;
  QLineEdit* text_;
  QCheckBox* caseSensitive_;
  QCheckBox* fuzzy_;
  int lastFoundRow_ = 0;
};

}  // namespace velnor
