#include "platform/power.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>

namespace velnor {

namespace {

constexpr const char* kService = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
// logind answers once the job is queued; the wait covers a slow polkit check.
constexpr int kCallTimeoutMs = 15000;

QString Q(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

bool CallLogind(const std::string& path, const std::string& interface, const std::string& method,
                bool interactiveArg) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return false;
  QDBusMessage call = QDBusMessage::createMethodCall(kService, Q(path), Q(interface), Q(method));
  if (interactiveArg) call << false;
  return bus.call(call, QDBus::Block, kCallTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

int CountBlockingLocks(const std::string& what) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) return 0;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kManagerPath, kManager, "ListInhibitors");
  QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return 0;
  // a(ssssuu): what (colon-separated), who, why, mode, uid, pid.
  const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
  int count = 0;
  list.beginArray();
  while (!list.atEnd()) {
    QString kinds, who, why, mode;
    uint uid = 0, pid = 0;
    list.beginStructure();
    list >> kinds >> who >> why >> mode >> uid >> pid;
    list.endStructure();
    if (mode == QLatin1String("block") && kinds.split(QLatin1Char(':')).contains(Q(what))) ++count;
  }
  list.endArray();
  return count;
}

}  // namespace

LogindCalls SystemLogindCalls() { return {&CallLogind, &CountBlockingLocks}; }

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
  if (!force && calls_.blockingLocks && calls_.blockingLocks(lockKind) > 0) return false;
  return calls_.call(kManagerPath, kManager, method, true);
}

}  // namespace velnor
