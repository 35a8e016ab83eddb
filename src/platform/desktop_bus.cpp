// The session's file manager over D-Bus and programs started detached, kept apart from the
// shell logic so a program that never opens the desktop does not load the bus libraries.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "platform/shell.h"

namespace velnor {

namespace {

constexpr int kFileManagerTimeoutMs = 3000;

bool CallFileManager(const std::string& method, const std::vector<std::string>& uris) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  if (!bus.isConnected()) return false;
  QStringList list;
  for (const std::string& uri : uris) list << QString::fromUtf8(uri.data(), qsizetype(uri.size()));
  QDBusMessage call = QDBusMessage::createMethodCall(
      "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", QString::fromUtf8(method.data(), qsizetype(method.size())));
  call << list << QString();  // the second argument is the startup id
  QDBusMessage reply = bus.call(call, QDBus::Block, kFileManagerTimeoutMs);
  return reply.type() == QDBusMessage::ReplyMessage;
}

bool StartProgram(const std::string& program, const std::vector<std::string>& args) {
  QStringList list;
  for (const std::string& a : args) list << QString::fromUtf8(a.data(), qsizetype(a.size()));
  return QProcess::startDetached(QString::fromUtf8(program.data(), qsizetype(program.size())),
                                 list);
}

}  // namespace

DesktopCalls SystemDesktopCalls() { return {&CallFileManager, &StartProgram}; }

}  // namespace velnor
