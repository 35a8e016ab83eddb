// The windows "公式设置" (a new computed print column) and "修改公式设置" (a change to one):
// a name, a formula, and the print columns offered for references.
#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <string>

#include "services/print_table.h"

class QComboBox;
class QLineEdit;

namespace velnor {

class Notices;

class ComputedColumnWindow : public QDialog {
  Q_OBJECT

 public:
  // `existing` are the names the new one may not take (the print columns and the other
  // computed columns); `accepted` gets the column once it passes the checks. `changing` makes it
  // the change window, with `column` filled in.
  ComputedColumnWindow(QWidget* parent, Notices& notices, const QStringList& printColumns,
                       std::vector<std::string> existing, bool changing,
                       const ComputedColumn& column,
                       std::function<void(const ComputedColumn&)> accepted);

  // The "确定" button: checks, hands the column over and closes; false when refused.
  bool Accept();

 private:
  Notices& notices_;
  std::vector<std::string> existing_;
  bool changing_;
  std::string originalName_;
  std::function<void(const ComputedColumn&)> accepted_;
  QLineEdit* name_;
  QLineEdit* formula_;
  QComboBox* columns_;
};

}  // namespace velnor
