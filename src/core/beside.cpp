/*
 * Runs a piece of work on its own thread, or keeps it to run inside Wait when no thread can start;
 * the shared `done_` flag reports its end.
 */
#include "core/beside.h"

#include <system_error>

namespace velnor {

Beside::Beside(std::function<void()> work) : done_(std::make_shared<std::atomic<bool>>(false)) {
  try {
    // The flag is shared with the thread so that Done can read it while the work runs.
    thread_ = std::thread([work, done = done_] {
      work();
      done->store(true, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    inline_ = std::move(work);
  }
}

Beside& Beside::operator=(Beside&& other) {
  // Finishes this object's own work before taking over the other's.
  Wait();
  inline_ = std::move(other.inline_);
  thread_ = std::move(other.thread_);
  done_ = std::move(other.done_);
  return *this;
}

void Beside::Wait() {
  if (thread_.joinable()) thread_.join();
  if (inline_) {
    // The work is moved out and cleared before it runs, so a second Wait does not repeat it.
    std::function<void()> work = std::move(inline_);
    inline_ = nullptr;
    work();
    done_->store(true, std::memory_order_release);
  }
}

}  // namespace velnor
