#include "platform/clock.h"

#include <QTimer>

#include <chrono>

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::steady_milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void QtScheduler::after(int milliseconds, QObject* context, std::function<void()> action) {
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(action));
}
