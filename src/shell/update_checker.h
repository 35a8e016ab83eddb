// Runs the update check: fetches the page that names the latest version without blocking the
// window, and lets the core tell the user what it found. While a check runs, `running()` is true
// and the menu item that starts one should be out of use.
#pragma once

#include <QObject>

#include "services/update_check.h"

class QNetworkAccessManager;

namespace velnor {

class UpdateChecker : public QObject {
  Q_OBJECT

 public:

  UpdateChecker(Notices& notices, QObject* parent = nullptr);
  // A check still running ends without a word.
  ~UpdateChecker() override;

  // `manual`: started from the menu, so every outcome is told; a silent check speaks only of
  // a newer version.
  void Check(bool manual);

  bool running() const { return running_ > 0; }
  // 0: the fetch's own limit of 90 seconds. Tests make it short.
  void SetTimeoutMs(int ms) { timeoutMs_ = ms; }

 signals:
  // True when the first check starts, false when the last one running ends.
  void runningChanged(bool running);
  // After a check has told the user.
  void checked(velnor::UpdateOutcome outcome, bool manual);

 private:
  Notices& notices_;
  QNetworkAccessManager* network_;  // one for the run, so cookies persist between checks
  int running_ = 0;
  int timeoutMs_ = 0;
};

}  // namespace velnor
