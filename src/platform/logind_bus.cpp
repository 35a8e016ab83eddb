// The login manager on the system bus, kept apart from the power logic so a program that never
// powers anything off does not load the bus libraries.
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QStringList>

#include "platform/power.h"

namespace velnor {

namespace {

constexpr const char* kService = "org.freedesktop.login1";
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
      QDBusMessage::createMethodCall(kService, kLogindManagerPath, kLogindManager, "ListInhibitors");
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

}  // namespace velnor
