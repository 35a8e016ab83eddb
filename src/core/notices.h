// How the core talks to the user. The window shows these with Qt, the command line prints them,
// tests record them.
#pragma once

#include <functional>
#include <string>

namespace velnor {

enum class BalloonIcon { None = 0, Information = 1, Warning = 2, Error = 3 };

// Buttons and answers of a question, as the platform's message box numbers them.
constexpr int kButtonsOk = 0, kButtonsOkCancel = 1, kButtonsYesNo = 4;
constexpr int kIconError = 16, kIconQuestion = 32, kIconWarning = 48, kIconInfo = 64;
constexpr int kAnswerOk = 1, kAnswerCancel = 2, kAnswerYes = 6, kAnswerNo = 7;

class Notices {
 public:
  virtual ~Notices() = default;
  virtual void TrayBalloon(const std::string& title, const std::string& text,
                           BalloonIcon icon) = 0;
  virtual void HideTrayBalloon() = 0;
  // `action` runs when the user clicks the popup's link; may be empty.
  virtual void ShowTipsPopup(const std::string& title, const std::string& text,
                             const std::string& link, std::function<void()> action) = 0;
  // A question answered synchronously; `style` is buttons + icon.
  virtual int ShowMessageBox(const std::string& text, int style, const std::string& title) = 0;
};

}  // namespace velnor
