#include "platform/host_lookup.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <optional>

namespace {

// Looks `name` up and lets the event loop run until the answer has come.
std::optional<QHostAddress> look_up(const QString& name) {
    QObject context;
    std::optional<QHostAddress> answer;
    QThread* answered_on = nullptr;
    look_up_host(name, &context, [&](const QHostAddress& address) {
        answer = address;
        answered_on = QThread::currentThread();
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000)) << name.toStdString();
    EXPECT_EQ(answered_on, QThread::currentThread()) << "answered on the worker";
    return answer;
}

}  // namespace

TEST(HostLookup, AnswersWithThePreferredAddressOnTheCallingThread) {
    const struct {
        const char* name;
        const char* address;  // "" for the null address
    } cases[] = {
        {"localhost", "127.0.0.1"},  // may name ::1 as well: IPv4 is preferred
        {"127.0.0.1", "127.0.0.1"},
        {"::1", "::1"},
        {"no host..here", ""},  // not a host name at all
    };
    for (const auto& c : cases) {
        const std::optional<QHostAddress> answer = look_up(QString::fromUtf8(c.name));
        ASSERT_TRUE(answer.has_value()) << c.name;
        if (*c.address == '\0') {
            EXPECT_TRUE(answer->isNull()) << c.name << " gave " << answer->toString().toStdString();
        } else {
            EXPECT_EQ(*answer, QHostAddress(QString::fromUtf8(c.address))) << c.name;
        }
    }
}

TEST(HostLookup, AnAnswerForAContextAlreadyGoneIsDropped) {
    bool answered = false;
    {
        QObject context;
        look_up_host(QStringLiteral("localhost"), &context,
                     [&](const QHostAddress&) { answered = true; });
    }
    // The worker has posted its answer; everything posted here is then delivered.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(answered);
}
