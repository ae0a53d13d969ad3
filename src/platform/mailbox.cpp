#include "platform/mailbox.h"

#include <latch>

void Mailbox::post(std::function<void()> call) {
    const std::lock_guard lock(mutex_);
    // One wake-up per batch: deliver() takes everything posted until it runs. Sent
    // under the lock, so that once deliver() has taken a call its poster is done
    // with this object: a mailbox may go as soon as it has delivered the last call.
    if (calls_.empty()) QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    calls_.push_back(std::move(call));
}

void Mailbox::call(std::function<void()> call) {
    std::latch done(1);
    post([&] {
        call();
        done.count_down();
    });
    done.wait();
}

void Mailbox::deliver() {
    std::deque<std::function<void()>> calls;
    {
        const std::lock_guard lock(mutex_);
        calls.swap(calls_);
    }
    for (std::function<void()>& call : calls) call();
}
