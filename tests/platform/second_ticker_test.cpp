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
