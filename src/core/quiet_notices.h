// Notices that show nothing, for runs of the engine outside the window.
#pragma once

#include <functional>
#include <string>

#include "core/notices.h"

namespace velnor {

class QuietNotices : public Notices {
 public:
  void TrayBalloon(const std::string&, const std::string&, BalloonIcon) override {}
  void HideTrayBalloon() override {}
  void ShowTipsPopup(const std::string&, const std::string&, const std::string&,
                     std::function<void()>) override {}
  MessageAnswer ShowMessageBox(const std::string&, MessageStyle, const std::string&) override {
    return MessageAnswer::Ok;
  }
};

}  // namespace velnor
