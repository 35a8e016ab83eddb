// The one way back to the window thread: whatever a worker (or a core callback on one) has for
// the window is handed over here, after the calls queued before it. Nothing runs when `context`
// is gone by then.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <utility>

namespace velnor {

template <class F>
void PostToWindow(QObject* context, F&& f) {
  QMetaObject::invokeMethod(context, std::forward<F>(f), Qt::QueuedConnection);
}

}  // namespace velnor
