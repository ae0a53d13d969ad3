#include "net/password_checks.h"

#include "core/remote_password.h"
#include "platform/clock.h"

#include <latch>
#include <memory>

PasswordChecks::PasswordChecks(Clock& clock, Scheduler& scheduler)
    : clock_(clock), scheduler_(scheduler) {
    // Every worker starts now and stays: a thread started later, when clients
    // may hold every descriptor, cannot get the ones its event loop needs.
    pool_.setMaxThreadCount(worker_threads);
    pool_.setExpiryTimeout(-1);
    // Each start waits until all have started, so that each takes a thread of its own.
    auto started = std::make_shared<std::latch>(worker_threads);
    for (int i = 0; i < worker_threads; ++i) pool_.start([started] { started->arrive_and_wait(); });
    started->wait();
}

CallbackResult<bool> PasswordChecks::check(const QHostAddress& host, const QString& offered,
                                           QObject* context) {
    return CallbackResult<bool>([=, this](CallbackResult<bool>::Done done) {
        // Checks still running count as wrong ones: one host's many connections
        // share its budget.
        const int wait = WrongPasswordBudget::wait_ms(budget_.wrong_checks(host, clock_.steady_milliseconds()) +
                                                      running_.value(host));
        ++running_[host];
        const QString stored = stored_;
        const quint64 check = ++last_check_;
        pending_.insert(check, Pending{host, context, std::move(done)});
        if (wait == 0) {
            hash(check, stored, offered);
            return;
        }
        // Even without its connection the check runs, so that the host's count
        // of running checks comes back down.
        scheduler_.after(wait, this, [=, this] { hash(check, stored, offered); });
    });
}

void PasswordChecks::hash(quint64 check, const QString& stored, const QString& offered) {
    // A host without wrong checks goes ahead of those that keep guessing.
    const int priority =
        budget_.wrong_checks(pending_.value(check).host, clock_.steady_milliseconds()) == 0 ? 1 : 0;
    // The worker holds its own texts and the check's number, nothing of this thread's.
    // `this` is only used back on this object's thread, which outlives the workers.
    pool_.start(
        [this, check, stored, offered] {
            const bool right = remote_password_matches(stored, offered);
            answers_.post([this, check, right] { answer(check, right); });
        },
        priority);
}

void PasswordChecks::answer(quint64 check, bool right) {
    const Pending pending = pending_.take(check);
    budget_.record(pending.host, right, clock_.steady_milliseconds());
    if (pending.context) pending.done(right);
    const auto running = running_.find(pending.host);
    if (running != running_.end() && --*running == 0) {
        running_.erase(running);
        Q_EMIT host_answered(pending.host);
    }
}
