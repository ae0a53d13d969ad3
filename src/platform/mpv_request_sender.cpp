/*
 * Runs each queued request on one worker thread, in the order send queued them; once stopping is
 * flagged, the worker still empties the queue before it returns, so join waits for all of them.
 */
#include "platform/mpv_request_sender.h"

MpvRequestSender::MpvRequestSender(std::shared_ptr<mpv_handle> mpv)
    : mpv_(std::move(mpv)), thread_([this] { hand_over(); }) {}

MpvRequestSender::~MpvRequestSender() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    given_.notify_one();
    thread_.join();
}

void MpvRequestSender::send(Request request) {
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(std::move(request));
    }
    given_.notify_one();
}

void MpvRequestSender::hand_over() {
    for (;;) {
        Request next;
        {
            std::unique_lock lock(mutex_);
            given_.wait(lock, [this] { return stopping_ || !requests_.empty(); });
            if (requests_.empty()) return;
            next = std::move(requests_.front());
            requests_.pop_front();
        }
        // Run outside the lock, so send can keep queuing while a request waits on the core.
        next(mpv_.get());
    }
}
