#include "net/password_checks.h"

#include "core/remote_password.h"
#include "platform/clock.h"

PasswordChecks::PasswordChecks(Clock& clock, Scheduler& scheduler)
    : clock_(clock), scheduler_(scheduler) {
    pool_.setMaxThreadCount(worker_threads);
}

CallbackResult<bool> PasswordChecks::check(const QHostAddress& host, const QString& stored,
                                           const QString& offered, QObject* context) {
    return CallbackResult<bool>([=, this](CallbackResult<bool>::Done done) {
        // Checks still running count as wrong ones: one host's many connections
        // share its budget.
        const int wait = WrongPasswordBudget::wait_ms(
            budget_.wrong_checks(host, clock_.steady_milliseconds()) + running_.value(host));
        ++running_[host];
        const QPointer<QObject> guard(context);
        if (wait == 0) {
            hash(host, stored, offered, guard, std::move(done));
            return;
        }
        // Even without its connection the check runs, so that the host's count
        // of running checks comes back down.
        scheduler_.after(wait, this, [=, this, done = std::move(done)]() mutable {
            hash(host, stored, offered, guard, std::move(done));
        });
    });
}

void PasswordChecks::hash(const QHostAddress& host, const QString& stored, const QString& offered,
                          const QPointer<QObject>& context, CallbackResult<bool>::Done done) {
    // A host without wrong checks goes ahead of those that keep guessing.
    const int priority = budget_.wrong_checks(host, clock_.steady_milliseconds()) == 0 ? 1 : 0;
    pool_.start(
        [this, host, stored, offered, context, done = std::move(done)]() mutable {
            const bool right = remote_password_matches(stored, offered);
            QMetaObject::invokeMethod(
                this,
                [this, host, right, context = std::move(context), done = std::move(done)] {
                    budget_.record(host, right, clock_.steady_milliseconds());
                    if (context) done(right);
                    answered(host);
                },
                Qt::QueuedConnection);
        },
        priority);
}

void PasswordChecks::answered(const QHostAddress& host) {
    const auto running = running_.find(host);
    if (running != running_.end() && --*running == 0) {
        running_.erase(running);
        Q_EMIT host_answered(host);
    }
}
