/*
 * Maps a power action to one logind bus call: log off terminates the caller's session, and the
 * other actions call the manager's method, unless forced, only after checking that no blocking
 * inhibitor lock covers them.
 */
#include "platform/power.h"

namespace velnor {

bool LogindPowerBackend::Perform(PowerKind kind, bool force) {
  if (!calls_.call) return false;
  if (kind == PowerKind::LogOff) {
    // "auto": the caller's own session, else the graphical session of the caller's seat.
    return calls_.call("/org/freedesktop/login1/session/auto", "org.freedesktop.login1.Session",
                       "Terminate", false);
  }
  const char* method = nullptr;
  const char* lockKind = "shutdown";
  switch (kind) {
    case PowerKind::PowerOff:
      method = "PowerOff";
      break;
    case PowerKind::Reboot:
      method = "Reboot";
      break;
    case PowerKind::Suspend:
      method = "Suspend", lockKind = "sleep";
      break;
    case PowerKind::Hibernate:
      method = "Hibernate", lockKind = "sleep";
      break;
    default:
      return false;
  }
  // Suspend and hibernate are checked against "sleep" locks and the others against "shutdown"
  // locks; without a blockingLocks function the check is skipped.
  if (!force && calls_.blockingLocks && calls_.blockingLocks(lockKind) > 0) return false;
  return calls_.call(kLogindManagerPath, kLogindManager, method, true);
}

}  // namespace velnor
