/*
 * Keeps a count of wrong password checks for each host in wrong_, while recent_ lists the keys by
 * their last wrong check so that expired and least recent hosts leave from its front. record
 * clears a host's count on a right password; otherwise it raises the count and moves the host to
 * the back. wrong_checks reads a count and treats an expired one as 0.
 */
#include "net/wrong_password_budget.h"

#include <QtEndian>

#include <algorithm>

int WrongPasswordBudget::wait_ms(int earlier) {
    int wait = 0;
    // With earlier at 7, i runs 5, 6 and 7, giving 500, 1000 and then 2000 ms; with earlier at 4
    // the loop never runs and the wait is 0.
    for (int i = free_checks; i <= earlier && wait < max_wait_ms; ++i)
        wait = wait == 0 ? first_wait_ms : wait * 2;
    return std::min(wait, max_wait_ms);
}

WrongPasswordBudget::Key WrongPasswordBudget::key_of(const QHostAddress& host) {
    bool ipv4 = false;
    const quint32 v4 = host.toIPv4Address(&ipv4);
    // The high half is 0 and the low half is the ::ffff:a.b.c.d form, so a mapped IPv6 address
    // gives the same key.
    if (ipv4) return {0, 0xffff00000000ULL | v4};
    const Q_IPV6ADDR v6 = host.toIPv6Address();
    // The first 8 of the 16 address bytes, read big-endian, are the /64 prefix.
    return {qFromBigEndian<quint64>(v6.c), 0};
}

int WrongPasswordBudget::wrong_checks(const QHostAddress& host, qint64 now_ms) const {
    const auto wrong = wrong_.constFind(key_of(host));
    return wrong == wrong_.constEnd() || now_ms - wrong->last_ms >= forget_after_ms ? 0
                                                                                   : wrong->count;
}

void WrongPasswordBudget::record(const QHostAddress& host, bool right, qint64 now_ms) {
    // Expired hosts leave first, so the max_hosts limit below counts only live ones.
    forget_expired(now_ms);
    const Key key = key_of(host);
    auto wrong = wrong_.find(key);
    if (right) {
        if (wrong != wrong_.end()) forget(wrong);
        return;
    }
    if (wrong == wrong_.end()) {
        // At max_hosts, the front of recent_ is the least recent host, and it makes room.
        if (wrong_.size() >= max_hosts) forget(wrong_.find(recent_.front()));
        wrong = wrong_.insert(key, {0, now_ms, recent_.insert(recent_.end(), key)});
    } else {
        // splice moves the list node without invalidating the iterator stored in place.
        recent_.splice(recent_.end(), recent_, wrong->place);
    }
    ++wrong->count;
    wrong->last_ms = now_ms;
}

void WrongPasswordBudget::forget_expired(qint64 now_ms) {
    while (!recent_.empty()) {
        const auto oldest = wrong_.find(recent_.front());
        if (now_ms - oldest->last_ms < forget_after_ms) return;
        forget(oldest);
    }
}

void WrongPasswordBudget::forget(QHash<Key, Wrong>::iterator wrong) {
    recent_.erase(wrong->place);
    wrong_.erase(wrong);
}
