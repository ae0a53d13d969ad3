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
    void start() { running = keep_result(clock_sync.sync(), result); }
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
    // The sync still waits 1 ms before `limit_ms` more have passed, and then gives
    // up, leaving the clock as it was.
    void expect_given_up_after(int limit_ms) {
        scheduler.advance(limit_ms - 1);
        wait_for([] { return false; }, 50);
        EXPECT_FALSE(result.has_value());
        scheduler.advance(1);
        ASSERT_TRUE(finished());
        EXPECT_EQ(*result, 0);
        EXPECT_TRUE(set_to().isEmpty());
    }

    SimulatedClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0))};
    SimulatedScheduler scheduler{clock};
    PlatformServices services{clock, scheduler};
    WebClockSync clock_sync{services};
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
    ASSERT_NO_FATAL_FAILURE(expect_given_up_after(5000));
}

// A host name is looked up first; the request names the host as it was given.
TEST_F(ClockSync, AHostNameIsLookedUp) {
    page.head = QByteArray("HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\n");
    const QString port = page.host().section(u':', 1);
    services.install.time_page_host = QStringLiteral("localhost:") + port;
    start();
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(set_to(), QStringList{"2015-03-03 09:02:03"});
    EXPECT_TRUE(page.request.contains("\r\nHost: localhost:" + port.toLatin1() + "\r\n"));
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

// Each stage has its own limit: a connection that is never accepted is given
// up after the 5 s of connecting, not after the stages' sum.
TEST_F(ClockSync, AConnectionNeverAcceptedIsGivenUpAfterFiveSeconds) {
    NeverAcceptingHost host;
    ASSERT_TRUE(host.ready());
    services.install.time_page_host = host.host();
    start();
    wait_for([] { return false; }, 100);  // the connection's first packet goes unanswered
    ASSERT_NO_FATAL_FAILURE(expect_given_up_after(5000));
}

// A Date line came, but the header's end never does: the 5 s of receiving end it.
TEST_F(ClockSync, AHeaderThatNeverEndsIsGivenUpFiveSecondsAfterTheRequest) {
    page.head = QByteArray("HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\nServer: x");
    page.head_ends = false;
    start();
    ASSERT_TRUE(wait_for([this] { return page.request.contains("\r\n\r\n"); }));
    wait_for([] { return false; }, 100);  // the head's start reaches the request
    ASSERT_NO_FATAL_FAILURE(expect_given_up_after(5000));
}

// A header that keeps coming without end is broken off once it is larger than
// any real one, without waiting for the limit of receiving.
TEST_F(ClockSync, AHeaderThatNeverEndsIsBrokenOffAtItsSizeLimit) {
    page.head = QByteArray("HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\n");
    page.head_ends = false;
    page.endless_line = "X-Padding: " + QByteArray(1000, 'x') + "\r\n";
    start();
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 0);
    EXPECT_TRUE(set_to().isEmpty());
}

// The time the answer took is measured on the steady clock: the wall clock set
// meanwhile (by another sync, or by hand) does not count.
TEST_F(ClockSync, TheClockSetMeanwhileDoesNotCountAsTimeTaken) {
    for (const qint64 jump_s : {10 * 3600, -10 * 3600}) {
        SCOPED_TRACE(jump_s);
        result.reset();
        clock_setter->set_to.clear();
        page.head = QByteArray("HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\n");
        page.delay_ms = 1500;
        page.meanwhile = [this, jump_s] { clock.set(clock.now().addSecs(jump_s)); };
        start();
        ASSERT_TRUE(finished());
        EXPECT_EQ(*result, 1);
        EXPECT_EQ(set_to(), QStringList{"2015-03-03 09:02:04"});
    }
}

// One sync at a time: a second request while one waits for its answer sends
// nothing and sets nothing; once it has ended, the next one runs.
TEST_F(ClockSync, ASecondSyncWhileOneRunsDoesNothing) {
    page.head = QByteArray("HTTP/1.1 200 OK\r\nDate: Tue, 03 Mar 2015 01:02:03 GMT\r\n");
    page.delay_ms = 1500;
    start();
    scheduler.advance(100);
    QCoro::Task<int> second = clock_sync.sync();
    ASSERT_TRUE(second.isReady());
    EXPECT_EQ(QCoro::waitFor(second), 0);
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(page.request.count("GET "), 1);
    EXPECT_EQ(set_to(), QStringList{"2015-03-03 09:02:04"});

    result.reset();
    start();
    ASSERT_TRUE(finished());
    EXPECT_EQ(*result, 1);
    EXPECT_EQ(page.request.count("GET "), 2);
}

}  // namespace
