#include "platform/clock.h"

#include <QTimer>

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

void QtScheduler::after(int milliseconds, QObject* context, std::function<void()> action) {
    QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(action));
}
