/*
 * Tests probe_host, which calls back once with whether a host answers: by a TCP connect when a
 * port is given, and by an ICMP echo when none is. The fixture runs it with a simulated clock and
 * scheduler, so only the answer limit depends on time, and probe() runs the event loop until the
 * answer comes. The hosts tried are a listening port, a host name, a refused port, an empty
 * address, an impossible port and a listener that never answers.
 */
#include "platform/reachability.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTcpServer>
#include <QTest>
#include <optional>

#include "support/simulated_time.h"

namespace {

constexpr ProbeLimits limits{1000, 300};

class ReachabilityTest : public ::testing::Test {
protected:
    // Probes and lets the sockets work until an answer comes; time stands still meanwhile.
    std::optional<bool> probe(const QString& host) {
        std::optional<bool> answer;
        // The callback fills answer; qWaitFor runs events for up to 5 s of real time, while
        // simulated time does not move.
        probe_host(host, limits, scheduler, &context, [&answer](bool ok) { answer = ok; });
        EXPECT_TRUE(QTest::qWaitFor([&answer] { return answer.has_value(); }, 5000))
            << host.toStdString();
        return answer;
    }

    SimulatedClock clock{QDateTime(QDate(2026, 12, 14), QTime(6, 23))};
    SimulatedScheduler scheduler{clock};
    QObject context;
};

// A port that refuses connections: taken from the system, then given back.
quint16 closed_port() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // The server closes its socket when it goes out of scope, so the returned port refuses
    // connections.
    return server.serverPort();
}

}  // namespace

TEST_F(ReachabilityTest, TcpConnectToTheGivenPort) {
    QTcpServer listening;
    ASSERT_TRUE(listening.listen(QHostAddress::LocalHost, 0));
    const auto at = [](quint16 port) { return QStringLiteral("127.0.0.1:%1").arg(port); };

    EXPECT_EQ(probe(at(listening.serverPort())), true);
    EXPECT_EQ(probe(QStringLiteral("localhost:%1").arg(listening.serverPort())), true);
    EXPECT_EQ(probe(at(closed_port())), false);
    EXPECT_EQ(probe(QString()), false);
    // 99999 is above the largest port, 65535, and must give false.
    EXPECT_EQ(probe(QStringLiteral("127.0.0.1:99999")), false);
}

TEST_F(ReachabilityTest, SilentHostFailsWhenTheAnswerLimitPasses) {
    // A listening socket whose accept queue is full drops further connection
    // attempts, so the probe's connect gets no answer.
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
    ASSERT_EQ(::listen(listener, 0), 0);
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), 0);
    const int filler = ::socket(AF_INET, SOCK_STREAM, 0);
    // The filler takes the only place in the queue and is never accepted, so the probe's own
    // connect stays unanswered.
    ASSERT_EQ(::connect(filler, reinterpret_cast<sockaddr*>(&address), length), 0);

    std::optional<bool> answer;
    probe_host(QStringLiteral("127.0.0.1:%1").arg(ntohs(address.sin_port)), limits, scheduler,
               &context, [&answer](bool ok) { answer = ok; });
    // Lets the probe begin its connect and set its timer before simulated time moves.
    QCoreApplication::processEvents();
    // One millisecond short of answer_ms there is no answer yet; the last millisecond brings
    // false.
    scheduler.advance(limits.answer_ms - 1);
    EXPECT_FALSE(answer.has_value());
    scheduler.advance(1);
    EXPECT_EQ(answer, false);

    ::close(filler);
    ::close(listener);
}

TEST_F(ReachabilityTest, IcmpEchoWhereTheSystemAllowsIt) {
    const int icmp = ::socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    // Unprivileged ICMP sockets need the process's group in the allowed range; without it the test
    // is skipped.
    if (icmp < 0) GTEST_SKIP() << "net.ipv4.ping_group_range does not include this process";
    ::close(icmp);
    EXPECT_EQ(probe(QStringLiteral("127.0.0.1")), true);
}
