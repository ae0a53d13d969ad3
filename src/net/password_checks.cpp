#include "net/password_checks.h"

#include "core/remote_password.h"
#include "platform/clock.h"

PasswordChecks::PasswordChecks(Clock& clock, Scheduler& scheduler)
    : clock_(clock), scheduler_(scheduler) {
    // Every worker starts now and stays: a thread started later, when clients
    // may hold every descriptor, might not get what it needs.
    for (int i = 0; i < worker_threads; ++i) workers_.emplace_back([this] { work(); });
}

PasswordChecks::~PasswordChecks() {
    {
        const std::lock_guard lock(jobs_mutex_);
        stopping_ = true;
    }
    jobs_waiting_.notify_all();
    for (std::thread& worker : workers_) worker.join();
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
    const bool first =
        budget_.wrong_checks(pending_.value(check).host, clock_.steady_milliseconds()) == 0;
    // Deep copies: the worker's texts share no data with this thread's.
    Job job{check, QString(stored.constData(), stored.size()),
            QString(offered.constData(), offered.size())};
    {
        const std::lock_guard lock(jobs_mutex_);
        (first ? first_jobs_ : later_jobs_).push_back(std::move(job));
    }
    jobs_waiting_.notify_one();
}

void PasswordChecks::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(jobs_mutex_);
            jobs_waiting_.wait(lock, [this] {
                return stopping_ || !first_jobs_.empty() || !later_jobs_.empty();
            });
            if (stopping_) return;
            std::deque<Job>& jobs = first_jobs_.empty() ? later_jobs_ : first_jobs_;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        const bool right = remote_password_matches(job.stored, job.offered);
        // `this` is only used back on this object's thread, which outlives the workers.
        answers_.post([this, check = job.check, right] { answer(check, right); });
    }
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
