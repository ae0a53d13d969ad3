#pragma once

#include "net/wrong_password_budget.h"
#include "platform/callback_result.h"
#include "platform/mailbox.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

class Clock;
class Scheduler;

// Password checks of the command server, hashed on worker threads so that a
// stream of them cannot hold up the servers' thread, each after the wait its
// host has earned with wrong ones (WrongPasswordBudget). Lives on the servers'
// thread; the stored password is handed to it as a value whenever it changes.
class PasswordChecks final : public QObject {
    Q_OBJECT
public:
    // At most this many hashes run at once; more wait their turn.
    static constexpr int worker_threads = 2;

    PasswordChecks(Clock& clock, Scheduler& scheduler);
    // Waits for the hashes being run; those not yet started are dropped.
    ~PasswordChecks() override;

    // The password as week.ini holds it, which later checks compare with.
    void set_stored(const QString& stored) { stored_ = stored; }

    // Whether `offered` is the stored password (see remote_password_matches),
    // answered on this object's thread; never answered when `context` is gone
    // by then.
    CallbackResult<bool> check(const QHostAddress& host, const QString& offered, QObject* context);

    // Whether a check of `host` is waiting or being hashed.
    bool running(const QHostAddress& host) const { return running_.contains(host); }

Q_SIGNALS:
    // The last running check of `host` has been answered.
    void host_answered(const QHostAddress& host);

private:
    // A check that has been asked for and not yet answered. Only this object's
    // thread touches it: a worker gets the texts to hash and the check's number.
    struct Pending {
        QHostAddress host;
        QPointer<QObject> context;
        CallbackResult<bool>::Done done;
    };

    // What a worker hashes: texts of its own, sharing no data with this thread.
    struct Job {
        quint64 check = 0;
        QString stored;
        QString offered;
    };

    void hash(quint64 check, const QString& stored, const QString& offered);
    void work();
    void answer(quint64 check, bool right);

    Clock& clock_;
    Scheduler& scheduler_;
    WrongPasswordBudget budget_;
    QString stored_;
    QHash<QHostAddress, int> running_;
    QHash<quint64, Pending> pending_;
    quint64 last_check_ = 0;
    // The workers' answers, handed back to this object's thread.
    Mailbox answers_;
    // The workers take jobs under this lock, those of hosts without wrong checks first.
    std::mutex jobs_mutex_;
    std::condition_variable jobs_waiting_;
    std::deque<Job> first_jobs_;
    std::deque<Job> later_jobs_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};
