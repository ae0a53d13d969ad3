#pragma once

#include <QDateTime>
#include <QHash>
#include <QHostAddress>

// What wrong password checks cost a host. A check that comes after fewer than
// free_checks wrong or unanswered ones of its host runs at once; a later one
// waits, first_wait_ms and doubling with each further one up to max_wait_ms.
// A right password from the host clears its count, and so does forget_after_ms
// without a wrong one.
class WrongPasswordBudget {
public:
    static constexpr int free_checks = 5;
    static constexpr int first_wait_ms = 500;
    static constexpr int max_wait_ms = 4000;
    static constexpr qint64 forget_after_ms = 15 * 60 * 1000;

    // The wait of a check that comes after `earlier` wrong or unanswered ones.
    static int wait_ms(int earlier);

    // The wrong checks of `host` that count `now`.
    int wrong_checks(const QHostAddress& host, const QDateTime& now) const;
    void record(const QHostAddress& host, bool right, const QDateTime& now);

private:
    struct Wrong {
        int count = 0;
        QDateTime last;
    };
    bool forgotten(const Wrong& wrong, const QDateTime& now) const;

    QHash<QHostAddress, Wrong> wrong_;
};
