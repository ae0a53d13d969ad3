#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

struct mpv_handle;
struct mpv_stream_cb_info;

// A libmpv instance that plays sound files one at a time, without a window.
// Its calls may come from any one thread; `wakeup` is called from mpv's own
// threads whenever `take_ended` may have something new, and must not call back.
class SoundClipPlayer {
public:
    // mpv options set after the defaults (vo=null, audio-fallback-to-null=yes);
    // tests pass {"ao", "null"}.
    using Options = std::vector<std::pair<QByteArray, QByteArray>>;

    SoundClipPlayer(const Options& options, std::function<void()> wakeup);
    ~SoundClipPlayer();
    SoundClipPlayer(const SoundClipPlayer&) = delete;
    SoundClipPlayer& operator=(const SoundClipPlayer&) = delete;

    // Starts the file in place of anything playing; returns its clip id, 0 when
    // it could not be started.
    std::int64_t play(const QString& path);
    // Starts a whole sound file held in memory, as play() starts a file.
    std::int64_t play_memory(const QByteArray& bytes);
    void stop();

    struct Ended {
        std::int64_t clip;
        bool completed;  // played to its end, not stopped or failed
    };
    // The clips that have ended since the last call.
    std::vector<Ended> take_ended();

private:
    static void on_wakeup(void* self);
    std::int64_t load(const QByteArray& address);
    // Opens the sound held in memory for mpv, on one of mpv's threads.
    static int open_memory(void* self, char* uri, mpv_stream_cb_info* info);

    mpv_handle* mpv_ = nullptr;
    std::function<void()> wakeup_;
    std::mutex memory_mutex_;
    QByteArray memory_;  // what play_memory started last
};
