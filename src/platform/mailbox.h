#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

// Hands calls from any thread to the thread this object lives on, in the order
// posted. The calls are kept under a std::mutex rather than in Qt's event
// queue, so a thread checker sees the hand-over of everything they carry; Qt is
// only asked to wake the receiving thread.
class Mailbox final : public QObject {
    Q_OBJECT
public:
    explicit Mailbox(QObject* parent = nullptr) : QObject(parent) {}

    // Runs `call` on this object's thread, from its event loop.
    void post(std::function<void()> call);
    // Runs `call` on this object's thread and waits until it has run. Never from
    // that thread itself.
    void call(std::function<void()> call);

private:
    Q_INVOKABLE void deliver();

    std::mutex mutex_;
    std::deque<std::function<void()>> calls_;
};
