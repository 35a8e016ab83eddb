// The main window. For now it shows the program's title over an empty file list.
#pragma once

#include <QMainWindow>

namespace velnor {

class MainWindow : public QMainWindow {
  Q_OBJECT

 public:
  explicit MainWindow(QWidget* parent = nullptr);
};

}  // namespace velnor
