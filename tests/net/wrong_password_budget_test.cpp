/*
 * Tests the per-host count of wrong remote passwords in two ways. Through PasswordChecks, on a
 * simulated clock and scheduler, a host's first free_checks wrong guesses go straight on to be
 * hashed and later ones wait. Through WrongPasswordBudget directly, with plain millisecond stamps,
 * the table holds at most max_hosts, forgets hosts after forget_after_ms of quiet, and clears a
 * host on a right password. Ages are measured on the scheduler's time, not the wall clock, so
 * moving the clock neither clears nor extends a count.
 */
#include "net/wrong_password_budget.h"

#include "core/remote_password.h"
#include "net/password_checks.h"
#include "support/simulated_time.h"
#include "support/wait_for.h"

#include <QCoroTask>

#include <gtest/gtest.h>

#include <optional>

namespace {

using namespace Qt::StringLiterals;

constexpr qint64 minute_ms = 60 * 1000;
constexpr int free_checks = WrongPasswordBudget::free_checks;

// Checks as the command server makes them, on the simulated clock.
class Checks : public ::testing::Test {
protected:
    // Stores "right" once, so every check with "wrong" counts against its host.
    Checks() { checks.set_stored(remote_password_to_store(u"right"_s, {})); }

    // Coroutine that writes the check's result into `answer`; the caller keeps the returned task
    // alive until the answer has arrived.
    static QCoro::Task<> keep_answer(CallbackResult<bool> check, std::optional<bool>& answer) {
        answer = co_await check;
    }

    // Whether a wrong password from `host` goes to be hashed without a wait.
    bool answered_at_once(const QHostAddress& host) {
        std::optional<bool> answer;
        // The task must outlive the wait below, or the coroutine would be destroyed before the
        // answer is stored.
        QCoro::Task<> waiting = keep_answer(checks.check(host, u"wrong"_s, &context), answer);
        // A check within the free budget leaves nothing queued; one past it leaves a delayed task,
        // so pending() tells the two apart.
        const bool at_once = scheduler.pending() == 0;
        // Advancing by max_wait_ms runs any delay, so each call ends answered and the next check
        // starts from a settled state.
        scheduler.advance(WrongPasswordBudget::max_wait_ms);
        EXPECT_TRUE(wait_for([&] { return answer.has_value(); }));
        return at_once;
    }

    void spend_free_checks(const QHostAddress& host) {
        // Streams the loop index, so a failure names which free check had to wait.
        for (int i = 0; i < free_checks; ++i) ASSERT_TRUE(answered_at_once(host)) << i;
    }

    SimulatedClock clock{QDateTime(QDate(2024, 9, 2), QTime(8, 0))};
    SimulatedScheduler scheduler{clock};
    PasswordChecks checks{clock, scheduler};
    QObject context;
    const QHostAddress guesser{u"127.0.0.2"_s};
};

TEST_F(Checks, SettingTheClockForwardDoesNotClearAHostsCount) {
    spend_free_checks(guesser);
    // One hour forward on the wall clock: the count must still hold, so the next wrong check
    // waits.
    clock.set(clock.now().addSecs(60 * 60));
    EXPECT_FALSE(answered_at_once(guesser));
}

TEST_F(Checks, SettingTheClockBackDoesNotKeepAHostsCountLonger) {
    spend_free_checks(guesser);
    // An hour back on the wall clock, then forget_after_ms on the scheduler: the host is forgotten
    // anyway.
    clock.set(clock.now().addSecs(-60 * 60));
    scheduler.advance(WrongPasswordBudget::forget_after_ms);
    EXPECT_TRUE(answered_at_once(guesser));
}

TEST_F(Checks, AnIpv6HostCountsByItsSlash64) {
    // Both addresses share their first 64 bits and so one count; 2001:db8:1:3::1 differs in the
    // fourth group and starts fresh.
    spend_free_checks(QHostAddress(u"2001:db8:1:2::1"_s));
    EXPECT_FALSE(answered_at_once(QHostAddress(u"2001:db8:1:2:ffff::9"_s)));
    EXPECT_TRUE(answered_at_once(QHostAddress(u"2001:db8:1:3::1"_s)));
}

TEST_F(Checks, AnIpv4MappedAddressCountsAsItsIpv4Address) {
    spend_free_checks(QHostAddress(u"::ffff:127.0.0.2"_s));
    EXPECT_FALSE(answered_at_once(guesser));
    EXPECT_TRUE(answered_at_once(QHostAddress(u"127.0.0.3"_s)));
}

// The budget alone, with steady milliseconds given.
QHostAddress numbered_host(int n) { return QHostAddress(quint32(0x0a000000u + quint32(n))); }

TEST(WrongPasswordBudget, KeepsAtMostItsBoundForgettingTheLeastRecentHost) {
    WrongPasswordBudget budget;
    // Fills the table to max_hosts, host n recording one wrong check at time n.
    for (int n = 0; n < WrongPasswordBudget::max_hosts; ++n) budget.record(numbered_host(n), false, n);
    // Host 0 guesses again, so host 1 is now the least recent.
    budget.record(numbered_host(0), false, WrongPasswordBudget::max_hosts);
    // A new host past the bound evicts host 1, now the least recent, and not host 0, the first
    // inserted.
    budget.record(numbered_host(-1), false, WrongPasswordBudget::max_hosts + 1);

    const qint64 now = WrongPasswordBudget::max_hosts + 2;
    EXPECT_EQ(budget.hosts(), WrongPasswordBudget::max_hosts);
    EXPECT_EQ(budget.wrong_checks(numbered_host(0), now), 2);
    EXPECT_EQ(budget.wrong_checks(numbered_host(1), now), 0);
    EXPECT_EQ(budget.wrong_checks(numbered_host(2), now), 1);
    EXPECT_EQ(budget.wrong_checks(numbered_host(-1), now), 1);
}

TEST(WrongPasswordBudget, HostsQuietForFifteenMinutesLeaveTheTable) {
    WrongPasswordBudget budget;
    // Host n guesses at n*60 ms, so hosts fall out of the table one by one as time passes.
    for (int n = 0; n < 1000; ++n) budget.record(numbered_host(n), false, n * 60);
    const qint64 later = WrongPasswordBudget::forget_after_ms + 500 * 60;
    // At forget_after_ms + 30000, host 500 has been quiet exactly forget_after_ms and is gone;
    // host 501 is 60 ms short and stays.
    EXPECT_EQ(budget.wrong_checks(numbered_host(500), later), 0);
    EXPECT_EQ(budget.wrong_checks(numbered_host(501), later), 1);

    budget.record(numbered_host(-1), false, later);
    // Recording prunes: hosts 0 to 500 (501 of them) go, leaving 499 plus the new host, 500 in
    // all.
    EXPECT_EQ(budget.hosts(), 500);
    budget.record(numbered_host(-1), false, later + 20 * minute_ms);
    // Twenty minutes later every old host has been quiet long enough, and only host -1 remains.
    EXPECT_EQ(budget.hosts(), 1);
}

TEST(WrongPasswordBudget, ARightPasswordClearsOnlyItsHost) {
    WrongPasswordBudget budget;
    budget.record(numbered_host(1), false, 0);
    budget.record(numbered_host(2), false, 0);
    budget.record(numbered_host(1), true, 1);
    EXPECT_EQ(budget.wrong_checks(numbered_host(1), 2), 0);
    EXPECT_EQ(budget.wrong_checks(numbered_host(2), 2), 1);
    // A right password removes host 1's entry entirely rather than setting it to zero.
    EXPECT_EQ(budget.hosts(), 1);
    // A host cleared and then wrong again starts over.
    budget.record(numbered_host(1), false, 3);
    EXPECT_EQ(budget.wrong_checks(numbered_host(1), 4), 1);
}

}  // namespace
