#include "core/workspace.h"

namespace velnor {

void StatusText::Set(std::string text) {
  std::function<void(const std::string&)> listener;
  {
    std::lock_guard lock(mutex_);
    text_ = std::move(text);
    listener = listener_;
  }
  if (listener) listener(Get());
}

std::string StatusText::Get() const {
  std::lock_guard lock(mutex_);
  return text_;
}

void StatusText::SetListener(std::function<void(const std::string&)> listener) {
  std::lock_guard lock(mutex_);
  listener_ = std::move(listener);
}

}  // namespace velnor
