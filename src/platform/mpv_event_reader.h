#pragma once

#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

struct mpv_handle;

// One of mpv's events as plain values, to be read on any thread.
struct MpvNews {
    int event = 0;  // mpv_event_id
    quint64 reply = 0;
    int error = 0;
    qint64 entry = -1;  // the playlist entry a file event or a load's reply names
    int end_reason = 0;
    qint64 inserted_entry = -1;  // a playlist that ended: the first entry it put in its place
    int inserted_count = 0;
    bool has_value = false;  // a property's value (a flag as 0 or 1), a reply's result
    double value = 0;
};

// Takes an mpv core's events on a thread of its own, as taking them may wait for
// the core, and hands each batch to `deliver` on that thread.
class MpvEventReader {
public:
    using Deliver = std::function<void(std::vector<MpvNews>)>;

    MpvEventReader(std::shared_ptr<mpv_handle> mpv, Deliver deliver);
    // Returns once no batch is being or will be delivered.
    ~MpvEventReader();
    MpvEventReader(const MpvEventReader&) = delete;
    MpvEventReader& operator=(const MpvEventReader&) = delete;

private:
    void read();

    std::shared_ptr<mpv_handle> mpv_;
    Deliver deliver_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};
