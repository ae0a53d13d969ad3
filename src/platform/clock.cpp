#include "platform/clock.h"

#include <QThread>
#include <QTimer>

#include <chrono>

QDateTime SystemClock::now() const { return QDateTime::currentDateTime(); }

qint64 SystemClock::steady_milliseconds() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void QtScheduler::after(int milliseconds, QObject* context, std::function<void()> action) {
    if (!context || context->thread() != QThread::currentThread()) {
        QTimer::singleShot(milliseconds, Qt::PreciseTimer, context, std::move(action));
        return;
    }
    // The timer goes with its context: Qt's single-shot timer would stay, and
    // hold its memory and slow every other timer's start, until it fell due.
    auto* timer = new QTimer(context);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer, &QTimer::timeout, context, [timer, action = std::move(action)] {
        timer->deleteLater();
        action();
    });
    timer->start(milliseconds);
}
