// The web clock sync against a page served on 127.0.0.1; simulated time stands
// for the time the answer takes, and a recording clock for the machine's.
#include "net/clock_sync.h"

#include <gtest/gtest.h>

#include <QTcpServer>
#include <optional>

#include "core/platform_services.h"
#include "support/simulated_time.h"
#include "support/time_page.h"
#include "support/wait_for.h"

namespace {

QCoro::Task<> keep_result(QCoro::Task<int> sync, std::optional<int>& result) {
    result = co_await sync;
}

class ClockSync : public ::testing::Test {
protected:
    ClockSync() {
        auto setter = std::make_unique<RecordingClockSetter>();
        clock_setter = setter.get();
        services.clock_setter = std::move(setter);
        services.install.time_page_host = page.host();
    }
    // Starts the sync; its result arrives through the event loop.
    void start() { running = keep_result(sync_clock(services), result); }
    bool finished() {
        return wait_for([this] { return result.has_value(); });
    }
    QStringList set_to() const {
        QStringList texts;
        for (const QDateTime& moment : clock_setter->set_to) {
            EXPECT_EQ(moment.timeSpec(), Qt::LocalTime);
            texts << moment.toString("yyyy-MM-dd HH:mm:ss");
        }
        return texts;
    }

    SimulatedClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0))};
    SimulatedScheduler scheduler{clock};
    PlatformServices services{clock, scheduler};
    RecordingClockSetter* clock_setter = nullptr;
    TimePage page{scheduler};
    std::optional<int> result;
    QCoro::Task<> running;
};

struct AnswerCase {
    const char* name;
    const char* head;
    int delay_ms;
    int result;
    const char* set_to;  // "" when the clock is left alone
};

class ClockSyncAnswer : public ClockSync, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ClockSyncAnswer, SetsTheClockFromTheDateHeader) {
    const AnswerCase& c = GetParam();
    page.head = QByteArray(c.head);
    page.delay_ms = c.delay_ms;
    start();
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, c.result);
    EXPECT_EQ(set_to(), QByteArray(c.set_to).isEmpty() ? QStringList() : QStringList{c.set_to});
    EXPECT_TRUE(page.request.startsWith("GET /special/time/ HTTP/1.1\r\n")) << page.request.data();
    EXPECT_TRUE(page.request.contains("\r\nHost: " + page.host().toLatin1() + "\r\n"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClockSyncAnswer,
    ::testing::Values(
        AnswerCase{"AnsweredInOneAndAHalfSeconds",
                   "HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\n", 1500, 1,
                   "2015-03-03 09:02:04"},
        AnswerCase{"AnsweredIn999Milliseconds",
                   "HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\n", 999, 1,
                   "2015-03-03 09:02:03"},
        AnswerCase{"AnsweredInOneSecond",
                   "HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\n", 1000, 1,
                   "2015-03-03 09:02:04"},
        AnswerCase{"EightHoursOnIsTomorrow",
                   "HTTP/1.1 200 OK\r\nDate: Sat, 28 Feb 2015 16:00:00 GMT\r\n", 0, 1,
                   "2015-03-01 00:00:00"},
        AnswerCase{"AnyStatusCarriesTheTime",
                   "HTTP/1.1 404 Not Found\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\n", 0, 1,
                   "2015-03-03 09:02:03"},
        AnswerCase{"NoDateHeader", "HTTP/1.1 200 OK\r\nServer: test\r\n", 0, 0, ""},
        AnswerCase{"DateNotGmt", "HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 UTC\r\n", 0, 0,
                   ""},
        AnswerCase{"DateOfNoRealDay", "HTTP/1.1 200 OK\r\nDate: Thu, 31 Apr 2015 01:02:03 GMT\r\n",
                   0, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockSync, NoAnswerWithinTheReceivingLimitLeavesTheClock) {
    start();
    ASSERT_TRUE(wait_for([this] { return page.request.contains("\r\n\r\n"); }));
    wait_for([] { return false; }, 50);  // the request's end reaches the reply
    scheduler.advance(4999);
    wait_for([] { return false; }, 50);
    EXPECT_FALSE(result.has_value());
    scheduler.advance(1);
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 0);
    EXPECT_TRUE(set_to().isEmpty());
}

TEST_F(ClockSync, NoServerLeavesTheClock) {
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    services.install.time_page_host = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    start();
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 0);
    EXPECT_TRUE(set_to().isEmpty());
}

}  // namespace
