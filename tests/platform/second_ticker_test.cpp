#include "platform/second_ticker.h"
#include "support/simulated_time.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

class SecondTickerTest : public ::testing::Test {
protected:
    SecondTickerTest() : clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0, 0, 400))), scheduler(clock) {
        ticker.set_handler([this](const QDateTime& second) {
            seen << second.toString(QStringLiteral("HH:mm:ss"));
        });
    }

    SimulatedClock clock;
    SimulatedScheduler scheduler;
    SecondTicker ticker{clock, scheduler};
    QStringList seen;
};

}  // namespace

TEST_F(SecondTickerTest, HandsEverySecondOnceInOrder) {
    ticker.start();
    scheduler.advance(3000);
    EXPECT_EQ(seen, QStringList({"08:00:01", "08:00:02", "08:00:03"}));
}

TEST_F(SecondTickerTest, LateWakeCatchesUpSkippedSeconds) {
    ticker.start();
    scheduler.advance(1000);  // 08:00:01 handed over
    clock.add_milliseconds(3200);  // the GUI thread was busy for three seconds
    scheduler.advance(1000);
    EXPECT_EQ(seen, QStringList({"08:00:01", "08:00:02", "08:00:03", "08:00:04", "08:00:05"}));
}

TEST_F(SecondTickerTest, EarlyWakeNeverRunsASecondTwice) {
    ticker.start();
    scheduler.advance(1000);
    clock.add_milliseconds(-600);  // the next wake comes before the boundary
    scheduler.advance(1300);
    EXPECT_EQ(seen, QStringList({"08:00:01", "08:00:02"}));
}

TEST_F(SecondTickerTest, ClockSetBackRunsTheSecondsAgain) {
    ticker.start();
    scheduler.advance(2000);
    clock.add_milliseconds(-2000);
    scheduler.advance(2000);
    EXPECT_EQ(seen, QStringList({"08:00:01", "08:00:02", "08:00:01", "08:00:02"}));
}

TEST_F(SecondTickerTest, LongGapIsNotReplayed) {
    ticker.start();
    scheduler.advance(1000);
    clock.add_milliseconds(5 * 60 * 1000);  // suspended for five minutes
    scheduler.advance(1000);
    EXPECT_EQ(seen, QStringList({"08:00:01", "08:05:02"}));
}

TEST_F(SecondTickerTest, StopInsideTheHandlerEndsTheTicks) {
    ticker.set_handler([this](const QDateTime& second) {
        seen << second.toString(QStringLiteral("HH:mm:ss"));
        ticker.stop();
    });
    ticker.start();
    clock.add_milliseconds(3000);
    scheduler.advance(5000);
    EXPECT_EQ(seen.size(), 1);
    EXPECT_FALSE(ticker.is_active());

    seen.clear();
    ticker.start();
    ticker.start();  // starting a running ticker keeps one stream of seconds
    scheduler.advance(1000);
    EXPECT_EQ(seen.size(), 1);
}

// A reload stops and restarts the ticker in one handler, at any moment: before
// the boundary of the next second, or after it while its wake has not run yet
// (the GUI thread was busy). Every second owed is still handed over, once.
TEST_F(SecondTickerTest, StopAndStartBeforeTheNextWakeLoseNoSecond) {
    struct Case {
        const char* restarted_at;
        int on_time_ms;  // simulated time run, wakes included, from 08:00:00.400
        int held_ms;     // then the clock runs on while the wake of 08:00:01 waits
        int restarts;
        QStringList expected;  // the seconds handed over in the next second of simulated time
    };
    const Case cases[] = {
        {"08:00:00.500", 100, 0, 1, {"08:00:01"}},
        {"08:00:00.990", 590, 0, 3, {"08:00:01"}},
        {"08:00:01.000", 600, 0, 1, {"08:00:01"}},
        {"08:00:01.500", 600, 500, 1, {"08:00:01", "08:00:02"}},
        {"08:00:01.990", 600, 990, 3, {"08:00:01", "08:00:02"}},
        {"08:00:03.500", 600, 2500, 1, {"08:00:01", "08:00:02", "08:00:03", "08:00:04"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restarted_at);
        SimulatedClock clock(QDateTime(QDate(2026, 9, 1), QTime(8, 0, 0, 400)));
        SimulatedScheduler scheduler(clock);
        SecondTicker ticker(clock, scheduler);
        QStringList handed;
        ticker.set_handler([&](const QDateTime& second) {
            handed << second.toString(QStringLiteral("HH:mm:ss"));
        });
        ticker.start();
        scheduler.advance(c.on_time_ms);
        clock.add_milliseconds(c.held_ms);
        ASSERT_EQ(clock.now().toString(QStringLiteral("HH:mm:ss.zzz")), c.restarted_at);
        for (int i = 0; i < c.restarts; ++i) {
            ticker.stop();
            ticker.start();
        }
        scheduler.advance(1000);
        EXPECT_EQ(handed, c.expected);
    }
}

// A stop that has taken effect hands nothing over: a start later begins afresh
// from its own second, also within the catch-up limit.
TEST_F(SecondTickerTest, SecondsOfARealStopAreNeverHandedOver) {
    ticker.start();
    scheduler.advance(1000);  // 08:00:01
    ticker.stop();
    scheduler.advance(3000);  // 08:00:04.400: the wake after the stop has come and gone
    ticker.start();
    scheduler.advance(1000);
    EXPECT_EQ(seen, QStringList({"08:00:01", "08:00:05"}));

    // Stopped and started inside the handler: the catch-up under way ends there.
    seen.clear();
    ticker.set_handler([this](const QDateTime& second) {
        seen << second.toString(QStringLiteral("HH:mm:ss"));
        if (seen.size() == 1) {
            ticker.stop();
            ticker.start();
        }
    });
    clock.add_milliseconds(3000);  // four seconds to catch up at the next wake, 08:00:09.001
    scheduler.advance(2000);
    EXPECT_EQ(seen, QStringList({"08:00:06", "08:00:10"}));
}
