#pragma once

#include "platform/mailbox.h"

#include <QCoreApplication>
#include <QObject>

#include <functional>
#include <thread>

// Runs `work` on a thread of its own, then `answer` with what it made on the
// GUI thread, through a mailbox, so that a thread checker sees the hand-over.
// The thread touches only `work` and its result; `answer` stays on the GUI
// thread. Lives on the GUI thread, a child of the application, until it has
// answered; going, it waits for its thread, as the application's end does: the
// thread always has somewhere to post.
template <typename T>
class WorkBeside final : public QObject {
public:
    static void start(std::function<T()> work, std::function<void(T)> answer) {
        auto* beside = new WorkBeside(std::move(answer));
        beside->thread_ = std::thread([beside, work = std::move(work)] {
            T result = work();
            beside->answers_.post([beside, result = std::move(result)] { beside->finish(result); });
        });
    }

    ~WorkBeside() override {
        if (thread_.joinable()) thread_.join();
    }

private:
    explicit WorkBeside(std::function<void(T)> answer)
        : QObject(QCoreApplication::instance()), answer_(std::move(answer)) {}

    void finish(const T& result) {
        deleteLater();
        answer_(result);
    }

    std::function<void(T)> answer_;
    Mailbox answers_{this};
    std::thread thread_;
};
