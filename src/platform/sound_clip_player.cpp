/*
 * Drives one embedded mpv instance that plays one clip at a time. Each play replaces whatever is
 * playing and returns the playlist entry id that mpv gives the clip. take_ended drains mpv's event
 * queue without waiting and reports which ids ended and whether they played through. Sounds held
 * in memory go through a read-only stream protocol: play_memory stores the bytes under a mutex and
 * loads a fixed address, and open_memory, run on an mpv thread, copies them into a stream that mpv
 * owns until it closes it. When creation or initialisation fails, mpv_ stays null and every call
 * does nothing.
 */
#include "platform/sound_clip_player.h"

#include <QFile>
#include <QtGlobal>

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include <algorithm>
#include <clocale>

namespace {

// The protocol name registered with mpv; the address below uses it, so loadfile of that address
// reaches open_memory.
const char memory_protocol[] = "quelv-memory";
const char memory_address[] = "quelv-memory://sound";

// One reading of a sound held in memory; its own copy keeps the bytes alive
// while mpv reads them, whatever is played next.
struct MemoryStream {
    QByteArray bytes;
    std::int64_t position = 0;

    static std::int64_t read(void* cookie, char* buffer, std::uint64_t wanted) {
        auto* stream = static_cast<MemoryStream*>(cookie);
        const std::int64_t left = stream->bytes.size() - stream->position;
        // Limited to the bytes left; once the position reaches the end, it returns 0.
        const std::int64_t count = std::min<std::uint64_t>(wanted, static_cast<std::uint64_t>(left));
        std::copy_n(stream->bytes.constData() + stream->position, count, buffer);
        stream->position += count;
        return count;
    }
    static std::int64_t seek(void* cookie, std::int64_t offset) {
        auto* stream = static_cast<MemoryStream*>(cookie);
        // A seek to exactly the size is allowed, since that is the end position; anything beyond
        // it or negative is refused.
        if (offset < 0 || offset > stream->bytes.size()) return MPV_ERROR_GENERIC;
        stream->position = offset;
        return offset;
    }
    static std::int64_t size(void* cookie) { return static_cast<MemoryStream*>(cookie)->bytes.size(); }
    // Deletes the stream that open_memory allocated, once mpv has finished with it.
    static void close(void* cookie) { delete static_cast<MemoryStream*>(cookie); }
};

}  // namespace

SoundClipPlayer::SoundClipPlayer(const Options& options, std::function<void()> wakeup)
    : wakeup_(std::move(wakeup)) {
    // mpv refuses to start under a numeric locale other than "C".
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_) return;
    // The defaults are set first and the caller's options after them, so a caller's value for the
    // same option is set last.
    Options all{{"vo", "null"},
                {"audio-fallback-to-null", "yes"},
                {"load-scripts", "no"},
                {"ytdl", "no"},
                {"terminal", "no"}};
    all.insert(all.end(), options.begin(), options.end());
    for (const auto& [name, value] : all)
        if (mpv_set_option_string(mpv_, name.constData(), value.constData()) < 0)
            qWarning("mpv: option %s=%s refused", name.constData(), value.constData());
    // On failure the handle is destroyed and nulled, so every other method returns at once.
    if (mpv_initialize(mpv_) < 0) {
        qWarning("mpv: the speech output could not be started");
        mpv_terminate_destroy(mpv_);
        mpv_ = nullptr;
        return;
    }
    mpv_set_wakeup_callback(mpv_, &SoundClipPlayer::on_wakeup, this);
    if (mpv_stream_cb_add_ro(mpv_, memory_protocol, this, &SoundClipPlayer::open_memory) < 0)
        qWarning("mpv: sounds held in memory cannot be played");
}

SoundClipPlayer::~SoundClipPlayer() {
    if (!mpv_) return;
    // The callback is cleared before destruction, so mpv's threads stop calling wakeup_ on this
    // object.
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    mpv_terminate_destroy(mpv_);
}

void SoundClipPlayer::on_wakeup(void* self) { static_cast<SoundClipPlayer*>(self)->wakeup_(); }

int SoundClipPlayer::open_memory(void* self, char*, mpv_stream_cb_info* info) {
    auto* player = static_cast<SoundClipPlayer*>(self);
    auto* stream = new MemoryStream;
    {
        std::lock_guard lock(player->memory_mutex_);
        // Copied under the lock because play_memory may replace memory_ on another thread while
        // mpv opens the stream.
        stream->bytes = player->memory_;
    }
    info->cookie = stream;
    info->read_fn = &MemoryStream::read;
    info->seek_fn = &MemoryStream::seek;
    info->size_fn = &MemoryStream::size;
    info->close_fn = &MemoryStream::close;
    return 0;
}

std::int64_t SoundClipPlayer::play(const QString& path) { return load(QFile::encodeName(path)); }

std::int64_t SoundClipPlayer::play_memory(const QByteArray& bytes) {
    {
        std::lock_guard lock(memory_mutex_);
        memory_ = bytes;
    }
    return load(memory_address);
}

std::int64_t SoundClipPlayer::load(const QByteArray& address) {
    if (!mpv_) return 0;
    // "replace" stops the current clip and starts this one in its place.
    const char* command[] = {"loadfile", address.constData(), "replace", nullptr};
    mpv_node result{};
    if (mpv_command_ret(mpv_, command, &result) < 0) return 0;
    std::int64_t clip = 0;
    // The id is read from the result map's playlist_entry_id entry; when the entry is missing or
    // not an integer, the result stays 0.
    if (result.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* map = result.u.list;
        for (int i = 0; i < map->num; ++i)
            if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 &&
                map->values[i].format == MPV_FORMAT_INT64)
                clip = map->values[i].u.int64;
    }
    mpv_free_node_contents(&result);
    return clip;
}

void SoundClipPlayer::stop() {
    if (!mpv_) return;
    const char* command[] = {"stop", nullptr};
    mpv_command(mpv_, command);
}

std::vector<SoundClipPlayer::Ended> SoundClipPlayer::take_ended() {
    std::vector<Ended> ended;
    if (!mpv_) return ended;
    for (;;) {
        // A timeout of 0 returns at once, and MPV_EVENT_NONE means the queue is empty. Events
        // other than an ended file are dropped.
        const mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id != MPV_EVENT_END_FILE) continue;
        const auto* end = static_cast<const mpv_event_end_file*>(event->data);
        // Only an end at the clip's end counts as completed; a stop, an error or a clip replaced
        // by a new play does not.
        ended.push_back({end->playlist_entry_id, end->reason == MPV_END_FILE_REASON_EOF});
    }
    return ended;
}
