// Powering off, restarting, logging off, suspending and hibernating, through the login manager
// (systemd-logind or elogind) on the system bus.
#pragma once

#include <functional>
#include <string>

namespace velnor {

// Numbered as the menu numbers them.
enum class PowerKind : int { PowerOff = 1, Reboot = 2, LogOff = 3, Suspend = 4, Hibernate = 5 };

class PowerBackend {
 public:
  virtual ~PowerBackend() = default;
  // Starts the action; `force` goes ahead even where a program has asked to hold it back.
  // False when the system refused it.
  virtual bool Perform(PowerKind kind, bool force) = 0;
};

// The two things the logind backend asks of the bus; tests put in recorders so no real power
// action can ever start.
struct LogindCalls {
  // Calls `method` of `interface` on the object `path` of org.freedesktop.login1, with a single
  // `interactive` argument of false when `interactiveArg` (no authentication dialog: a refusal is
  // reported, not asked about). False when the call was refused or failed.
  std::function<bool(const std::string& path, const std::string& interface,
                     const std::string& method, bool interactiveArg)>
      call;
  // How many inhibitor locks in "block" mode cover `what` ("shutdown" or "sleep").
  std::function<int(const std::string& what)> blockingLocks;
};

// The system bus.
LogindCalls SystemLogindCalls();

// logind's manager object and interface.
inline constexpr const char* kLogindManagerPath = "/org/freedesktop/login1";
inline constexpr const char* kLogindManager = "org.freedesktop.login1.Manager";

// Power off, restart, suspend and hibernate are logind's own methods; log off ends the caller's
// session (or the session of the seat's display when the program runs outside one). Unforced,
// an action that a program blocks with an inhibitor lock fails, as `systemctl` does without
// --ignore-inhibitors; forced, it is left to logind, which lets the user override only their own
// locks unless the system's policy allows more.
class LogindPowerBackend : public PowerBackend {
 public:
  explicit LogindPowerBackend(LogindCalls calls) : calls_(std::move(calls)) {}
  bool Perform(PowerKind kind, bool force) override;

 private:
  LogindCalls calls_;
};

}  // namespace velnor
