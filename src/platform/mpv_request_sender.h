#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

struct mpv_handle;

// Hands requests to an mpv core on a thread of its own, in the order they were
// given: even mpv's asynchronous calls may wait a moment for the core.
class MpvRequestSender {
public:
    using Request = std::function<void(mpv_handle*)>;

    explicit MpvRequestSender(std::shared_ptr<mpv_handle> mpv);
    // Returns once every request given has been handed over.
    ~MpvRequestSender();
    MpvRequestSender(const MpvRequestSender&) = delete;
    MpvRequestSender& operator=(const MpvRequestSender&) = delete;

    void send(Request request);

private:
    void hand_over();

    std::shared_ptr<mpv_handle> mpv_;
    std::mutex mutex_;
    std::condition_variable given_;
    std::deque<Request> requests_;
    bool stopping_ = false;
    std::thread thread_;
};
