// How the core talks to the user. The window shows these with Qt, the command line prints them,
// tests record them.
#pragma once

#include <functional>
#include <string>

namespace velnor {

enum class BalloonIcon { None = 0, Information = 1, Warning = 2, Error = 3 };

// The buttons and the icon of a question and the button chosen, numbered as the platform's
// message box numbers them.
enum class MessageButtons : int { Ok = 0, OkCancel = 1, YesNo = 4 };
enum class MessageIcon : int {
  None = 0,
  Error = 16,
  Question = 32,
  Warning = 48,
  Information = 64,
};
enum class MessageAnswer : int { Ok = 1, Cancel = 2, Yes = 6, No = 7 };

struct MessageStyle {
  MessageButtons buttons = MessageButtons::Ok;
  MessageIcon icon = MessageIcon::None;
  // The platform's one number for both (buttons + icon).
  int value() const { return static_cast<int>(buttons) | static_cast<int>(icon); }
};

class Notices {
 public:
  virtual ~Notices() = default;
  virtual void TrayBalloon(const std::string& title, const std::string& text,
                           BalloonIcon icon) = 0;
  virtual void HideTrayBalloon() = 0;
  // `action` runs when the user clicks the popup's link; may be empty.
  virtual void ShowTipsPopup(const std::string& title, const std::string& text,
                             const std::string& link, std::function<void()> action) = 0;
  // A question answered synchronously.
  virtual MessageAnswer ShowMessageBox(const std::string& text, MessageStyle style,
                                       const std::string& title) = 0;
};

}  // namespace velnor
