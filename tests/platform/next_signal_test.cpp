/*
 * Checks NextSignal inside a coroutine: a wait resumes through the event loop, only once however
 * many emissions came, and a wait begun later ignores emissions from before it.
 */
#include "platform/next_signal.h"

#include "support/wait_for.h"

#include <QCoreApplication>
#include <QHostAddress>

#include <gtest/gtest.h>
#include <qcorotask.h>

namespace {

using namespace Qt::StringLiterals;

class Emitter : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void answered(const QHostAddress& host);
};

QCoro::Task<> wait_once(Emitter& emitter, int& resumed) {
    co_await NextSignal(&emitter, &Emitter::answered);
    ++resumed;
}

TEST(NextSignal, EmissionsBeforeTheWaitGoesOnResumeItOnceAndNoneAfterItEnded) {
    Emitter emitter;
    int resumed = 0;
    wait_once(emitter, resumed);
    // Three emissions at once: none resumes the coroutine during Q_EMIT itself.
    for (int i = 0; i < 3; ++i) Q_EMIT emitter.answered(QHostAddress(u"127.0.0.%1"_s.arg(i)));
    EXPECT_EQ(resumed, 0);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // One resume for all three emissions, after events have run.
    EXPECT_EQ(resumed, 1);

    // A wait that starts later needs a later emission.
    wait_once(emitter, resumed);
    QCoreApplication::processEvents();
    EXPECT_EQ(resumed, 1);
    Q_EMIT emitter.answered(QHostAddress::LocalHost);
    EXPECT_TRUE(wait_for([&] { return resumed == 2; }));
}

}  // namespace

#include "next_signal_test.moc"
