/*
 * Sets the clock with clock_settime and, when that fails, asks timedated to do it through SetTime
 * on the system bus. The coroutine waits for the bus reply without blocking the event loop.
 * Neither failure is reported to the caller.
 */
#include "platform/system_clock.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <ctime>

namespace {

constexpr int bus_limit_ms = 5000;

}  // namespace

QCoro::Task<> SystemClockSetter::set_local_time(QDateTime local) {
    // Milliseconds become the microseconds that SetTime takes; clock_settime needs them split into
    // seconds and nanoseconds.
    const qint64 microseconds = local.toMSecsSinceEpoch() * 1000;
    const timespec moment{static_cast<time_t>(microseconds / 1000000),
                          static_cast<long>(microseconds % 1000000 * 1000)};
    if (clock_settime(CLOCK_REALTIME, &moment) == 0) co_return;

    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("/org/freedesktop/timedate1"),
        QStringLiteral("org.freedesktop.timedate1"), QStringLiteral("SetTime"));
    call << microseconds << false /* relative */ << false /* interactive */;
    QDBusPendingCallWatcher watcher(QDBusConnection::systemBus().asyncCall(call, bus_limit_ms));
    // The watcher lives in the coroutine frame, so the wait ends with the reply or at the 5000 ms
    // call limit.
    if (!watcher.isFinished()) co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
}
