/*
 * Polls a condition, pumping events and sleeping briefly between checks, until it holds or the
 * limit passes.
 */
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

bool wait_for(const std::function<bool()>& condition, int limit_ms) {
    QElapsedTimer waited;
    waited.start();
    while (!condition()) {
        if (waited.elapsed() > limit_ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}
