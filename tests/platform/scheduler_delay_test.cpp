// A coroutine's waits go through the injected scheduler: simulated time drives
// them in tests, Qt's timers in the program.
#include "platform/clock.h"
#include "support/simulated_time.h"
#include "support/wait_for.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <gtest/gtest.h>
#include <qcorotask.h>

#include <memory>

namespace {

// Notes the simulated time after each of three waits: 300 ms, none, and 25 s.
QCoro::Task<> note_after_waits(Scheduler& scheduler, QObject* context, Clock& clock,
                               QStringList& notes) {
    co_await scheduler.delay(300, context);
    notes << clock.now().toString(QStringLiteral("HH:mm:ss.zzz"));
    co_await scheduler.delay(0, context);  // a wait of nothing still lets the caller go on first
    notes << clock.now().toString(QStringLiteral("HH:mm:ss.zzz"));
    co_await scheduler.delay(25000, context);
    notes << clock.now().toString(QStringLiteral("HH:mm:ss.zzz"));
}

TEST(SchedulerDelay, SimulatedTimeResumesTheCoroutineAtEachWaitsEnd) {
    SimulatedClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    SimulatedScheduler scheduler(clock);
    QObject context;
    QStringList notes;
    QCoro::Task<> task = note_after_waits(scheduler, &context, clock, notes);
    EXPECT_TRUE(notes.isEmpty());
    // 299 ms is one short of the first wait. The last millisecond brings the first note and,
    // because the zero wait falls due at that same instant, the second, both at 08:00:00.300.
    scheduler.advance(299);
    EXPECT_TRUE(notes.isEmpty());
    scheduler.advance(1);
    EXPECT_EQ(notes, (QStringList{"08:00:00.300", "08:00:00.300"}));
    // Advancing 30 s passes the 25 s wait, which resumes at its own due time of 25.300 rather than
    // at the end of the advance.
    scheduler.advance(30000);
    EXPECT_EQ(notes, (QStringList{"08:00:00.300", "08:00:00.300", "08:00:25.300"}));
    EXPECT_TRUE(task.isReady());
}

TEST(SchedulerDelay, AWaitWhoseContextIsGoneNeverEnds) {
    SimulatedClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0)));
    SimulatedScheduler scheduler(clock);
    auto context = std::make_unique<QObject>();
    QStringList notes;
    QCoro::Task<> task = note_after_waits(scheduler, context.get(), clock, notes);
    // The context dies before the first wait ends, so even 60 s later the coroutine has not
    // resumed and its task stays unfinished.
    context.reset();
    scheduler.advance(60000);
    EXPECT_TRUE(notes.isEmpty());
    EXPECT_FALSE(task.isReady());
}

QCoro::Task<> wait_once(Scheduler& scheduler, QObject* context, bool& done) {
    co_await scheduler.delay(300, context);
    done = true;
}

TEST(SchedulerDelay, QtTimersResumeTheCoroutineInTheProgram) {
    QtScheduler scheduler;
    QObject context;
    bool done = false;
    QElapsedTimer elapsed;
    elapsed.start();
    QCoro::Task<> task = wait_once(scheduler, &context, done);
    EXPECT_FALSE(done);
    ASSERT_TRUE(wait_for([&] { return done; }, 5000));
    // At least about 300 ms of real time passed, so a Qt timer ended the wait rather than an
    // immediate resume.
    EXPECT_GE(elapsed.elapsed(), 295);
    EXPECT_TRUE(task.isReady());
}

// A connection's time limit, say, is set again for every connection: those of
// connections already gone must not pile up until they fall due.
TEST(SchedulerDelay, AQtTimerGoesWithItsContext) {
    QtScheduler scheduler;
    QObject* dispatcher = QAbstractEventDispatcher::instance();
    ASSERT_NE(dispatcher, nullptr);
    const auto objects_beside_dispatcher = [&] {
        return dispatcher->findChildren<QObject*>().size();
    };
    // The event dispatcher's children are counted before and after; 1000 timers whose contexts die
    // at once must leave none behind.
    const qsizetype before = objects_beside_dispatcher();
    bool ran = false;
    for (int i = 0; i < 1000; ++i) {
        QObject context;
        scheduler.after(60000, &context, [&] { ran = true; });
    }
    // Objects released with deleteLater go only when deferred deletions are delivered, so those
    // are flushed before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(objects_beside_dispatcher(), before);

    // One whose context stays still runs.
    QObject context;
    scheduler.after(10, &context, [&] { ran = true; });
    EXPECT_TRUE(wait_for([&] { return ran; }, 5000));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Once its timer has run, nothing of it stays under the context.
    EXPECT_TRUE(context.children().isEmpty());
}

}  // namespace
