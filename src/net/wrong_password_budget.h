#pragma once

#include <QHash>
#include <QHostAddress>

#include <list>
#include <utility>

// What wrong password checks cost a host. A check that comes after fewer than
// free_checks wrong or unanswered ones of its host runs at once; a later one
// waits, first_wait_ms and doubling with each further one up to max_wait_ms.
// A right password from the host clears its count, and so does forget_after_ms
// without a wrong one. Times are on the steady clock, so setting the date and
// time neither clears a count nor keeps it longer. An IPv6 host counts by its
// /64, as one machine may hold all of it; an IPv4-mapped address counts as its
// IPv4 address. At most max_hosts are kept, the least recent going first, and
// each check costs the same whatever the number of hosts.
class WrongPasswordBudget {
public:
    static constexpr int free_checks = 5;
    static constexpr int first_wait_ms = 500;
    static constexpr int max_wait_ms = 4000;
    static constexpr qint64 forget_after_ms = 15 * 60 * 1000;
    static constexpr qsizetype max_hosts = 4096;

    // The wait of a check that comes after `earlier` wrong or unanswered ones.
    static int wait_ms(int earlier);

    // The wrong checks of `host` that count at `now_ms` (steady milliseconds).
    int wrong_checks(const QHostAddress& host, qint64 now_ms) const;
    void record(const QHostAddress& host, bool right, qint64 now_ms);

    // The hosts with wrong checks kept (some of them may be due to be forgotten).
    qsizetype hosts() const { return wrong_.size(); }

private:
    // An IPv4 address as its IPv4-mapped form; an IPv6 address as its /64 with
    // the lower half zero, which no IPv4-mapped address has.
    using Key = std::pair<quint64, quint64>;
    static Key key_of(const QHostAddress& host);

    struct Wrong {
        int count = 0;
        qint64 last_ms = 0;
        std::list<Key>::iterator place;  // in recent_
    };
    void forget_expired(qint64 now_ms);
    void forget(QHash<Key, Wrong>::iterator wrong);

    QHash<Key, Wrong> wrong_;
    // The kept hosts from the least to the most recent wrong check; as the steady
    // clock only runs forward, the ones due to be forgotten are at the front.
    std::list<Key> recent_;
};
