#pragma once

#include <QThreadPool>
#include <utility>

#include "platform/mailbox.h"

// Runs `work` on Qt's global thread pool and hands what it returns to `done` on
// the calling thread, through a Mailbox, so that a thread checker sees the
// hand-over. The mailbox lives until it has delivered, however late; the worker
// moves `done` on, never copies it, so what `done` holds is only ever touched on
// the calling thread.
template <typename Work, typename Done>
void run_on_worker(Work work, Done done) {
    auto* answers = new Mailbox;
    QThreadPool::globalInstance()->start(
        [answers, work = std::move(work), done = std::move(done)]() mutable {
            answers->post([answers, done = std::move(done), result = work()]() mutable {
                answers->deleteLater();  // not inside its own delivery
                done(std::move(result));
            });
        });
}
