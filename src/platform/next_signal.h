#pragma once

#include <QObject>

#include <coroutine>
#include <memory>

// `co_await NextSignal(sender, &Sender::signal)` goes on from the event loop
// after the signal's next emission, once. The call that resumes the coroutine
// is posted at that emission only, to an object of the awaiter itself, so no
// later emission can post another and none runs once the waiting coroutine is
// gone. (QCoro's qCoro(sender, signal) posts one call per emission until the
// first has run, and a second one then resumes a finished coroutine.) The
// signal's arguments are not kept: what they tell is looked up afresh. A
// coroutine whose sender goes while it waits is never resumed.
template <typename Sender, typename Signal>
class NextSignal {
public:
    NextSignal(Sender* sender, Signal signal) : sender_(sender), signal_(signal) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) {
        QObject::connect(sender_, signal_, receiver_.get(), [waiting] { waiting.resume(); },
                         Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    void await_resume() const noexcept {}

private:
    Sender* sender_;
    Signal signal_;
    std::unique_ptr<QObject> receiver_ = std::make_unique<QObject>();
};
