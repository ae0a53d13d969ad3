#include "platform/mailbox.h"

#include <latch>

void Mailbox::post(std::function<void()> call) {
    bool wake = false;
    {
        const std::lock_guard lock(mutex_);
        wake = calls_.empty();
        calls_.push_back(std::move(call));
    }
    // One wake-up per batch: deliver() takes everything posted until it runs.
    if (wake) QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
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
