// Typing help for placeholders: in an edit box that takes them, typing "[" pops up the names of
// the MetaVariableList under the caret; further letters filter them by their characters or
// their pinyin initials, and Enter, Space or a click puts the chosen name and "]" in place.
#pragma once

#include <QLineEdit>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <vector>

namespace velnor {

// One assistant serves every edit box it is attached to and helps the one that has the focus.
// Its list never takes the focus, so the user keeps typing in the edit box.
class MetaVariableAssistant : public QObject {
  Q_OBJECT

 public:
  explicit MetaVariableAssistant(QObject* parent = nullptr);
  ~MetaVariableAssistant() override;

  // Helps `edit` whenever it has the focus.
  void Attach(QLineEdit* edit);
  // Attaches every edit box under `root` that is named in MetaVariableEditBoxNames(); returns
  // how many.
  int AttachByName(QWidget* root);

  // The pop-up list (null until first needed) and the edit box being helped.
  QListWidget* popup() const { return list_; }
  QLineEdit* editBox() const { return edit_; }

  // Refills and places the list after the text or the caret changed.
  void UpdatePopup();
  // Replaces the filter typed after "[" by the list's current name and "]".
  void InsertSelected();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Bind(QLineEdit* edit);
  void Unbind();
  void Hide();
  // Consumes the keys that work the list while it is shown.
  bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers);
  QListWidget* EnsureList(QWidget* window);
  void Place(int filterWidth);

  QPointer<QLineEdit> edit_;
  QPointer<QListWidget> list_;
  QStringList names_;
  std::vector<int> shown_;  // indexes of the names in the list, to skip needless refills
  int bracket_ = 0;         // characters up to and including the "[" before the caret
  int filterLength_ = 0;    // characters typed after it
  bool inserting_ = false;
};

// The objectNames of the control panel's edit boxes that take placeholders.
const QStringList& MetaVariableEditBoxNames();

// Creates the assistant (owned by `root`) and attaches it to those edit boxes under `root`.
MetaVariableAssistant* InstallMetaVariableAssistant(QWidget* root);

}  // namespace velnor
