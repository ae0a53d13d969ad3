#pragma once

#include "net/wrong_password_budget.h"
#include "platform/callback_result.h"

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QThreadPool>

class Clock;
class Scheduler;

// Password checks of the command server, hashed on worker threads so that a
// stream of them cannot hold up the GUI thread, each after the wait its host
// has earned with wrong ones (WrongPasswordBudget).
class PasswordChecks final : public QObject {
    Q_OBJECT
public:
    // At most this many hashes run at once; more wait their turn.
    static constexpr int worker_threads = 2;

    PasswordChecks(Clock& clock, Scheduler& scheduler);

    // Whether `offered` is the password that `stored` holds (see
    // remote_password_matches), answered on the GUI thread; never answered when
    // `context` is gone by then.
    CallbackResult<bool> check(const QHostAddress& host, const QString& stored,
                               const QString& offered, QObject* context);

    // Whether a check of `host` is waiting or being hashed.
    bool running(const QHostAddress& host) const { return running_.contains(host); }

Q_SIGNALS:
    // The last running check of `host` has been answered.
    void host_answered(const QHostAddress& host);

private:
    // A check that has been asked for and not yet answered. Only the GUI thread
    // touches it: a worker gets the texts to hash and the check's number.
    struct Pending {
        QHostAddress host;
        QPointer<QObject> context;
        CallbackResult<bool>::Done done;
    };

    void hash(quint64 check, const QString& stored, const QString& offered);
    void answer(quint64 check, bool right);

    Clock& clock_;
    Scheduler& scheduler_;
    WrongPasswordBudget budget_;
    QHash<QHostAddress, int> running_;
    QHash<quint64, Pending> pending_;
    quint64 last_check_ = 0;
    // Last, so that its running hashes end before anything they report to goes.
    QThreadPool pool_;
};
