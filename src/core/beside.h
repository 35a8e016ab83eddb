// Work done on a second thread beside the caller's, so two cores share it: started at once,
// joined by Wait or by the destructor. Where the system has no thread to spare, Wait does the
// work itself, so a caller never loses it and never needs a second path.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace velnor {

class Beside {
 public:
  Beside() = default;
  explicit Beside(std::function<void()> work);
  Beside(Beside&&) = default;
  Beside& operator=(Beside&& other);
  ~Beside() { Wait(); }

  // Returns once the work is done (at once when there is none).
  void Wait();
  // The work has ended, or there is none.
  bool Done() const { return !done_ || done_->load(std::memory_order_acquire); }

 private:
  std::function<void()> inline_;  // kept for Wait when no thread could start
  std::thread thread_;
  std::shared_ptr<std::atomic<bool>> done_;
};

}  // namespace velnor
