#include "net/wrong_password_budget.h"

#include <algorithm>

int WrongPasswordBudget::wait_ms(int earlier) {
    int wait = 0;
    for (int i = free_checks; i <= earlier && wait < max_wait_ms; ++i)
        wait = wait == 0 ? first_wait_ms : wait * 2;
    return std::min(wait, max_wait_ms);
}

int WrongPasswordBudget::wrong_checks(const QHostAddress& host, const QDateTime& now) const {
    const auto wrong = wrong_.constFind(host);
    return wrong == wrong_.constEnd() || forgotten(*wrong, now) ? 0 : wrong->count;
}

void WrongPasswordBudget::record(const QHostAddress& host, bool right, const QDateTime& now) {
    if (right) {
        wrong_.remove(host);
        return;
    }
    // The hosts that have been quiet long enough go, so the list cannot grow for ever.
    wrong_.removeIf([&](const auto& entry) { return forgotten(entry.value(), now); });
    Wrong& wrong = wrong_[host];
    ++wrong.count;
    wrong.last = now;
}

bool WrongPasswordBudget::forgotten(const Wrong& wrong, const QDateTime& now) const {
    return wrong.last.msecsTo(now) >= forget_after_ms;
}
