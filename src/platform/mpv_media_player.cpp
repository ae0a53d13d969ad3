#include "platform/mpv_media_player.h"

#include "platform/mpv_duration_probe.h"
#include "platform/video_panel.h"

#include <mpv/client.h>

#include <QThreadPool>

#include <clocale>
#include <vector>

namespace {

// The reply ids of the observed properties.
constexpr quint64 time_pos_id = 1;
constexpr quint64 duration_id = 2;
constexpr quint64 paused_for_cache_id = 3;

// A new, started mpv core with the player's settings, or null. Waits for mpv.
mpv_handle* create_core(const MpvMediaPlayer::Options& options) {
    mpv_handle* mpv = mpv_create();
    if (!mpv) return nullptr;
    // The picture goes to the video panel's render context when there is one;
    // without it a video still plays its sound.
    mpv_set_option_string(mpv, "vo", "libmpv,null");
    mpv_set_option_string(mpv, "idle", "yes");
    mpv_set_option_string(mpv, "keep-open", "no");
    mpv_set_option_string(mpv, "audio-display", "no");
    mpv_set_option_string(mpv, "config", "no");
    mpv_set_option_string(mpv, "load-scripts", "no");
    mpv_set_option_string(mpv, "ytdl", "no");
    mpv_set_option_string(mpv, "input-default-bindings", "no");
    mpv_set_option_string(mpv, "volume", "100");
    for (const auto& [name, value] : options)
        mpv_set_option_string(mpv, name.constData(), value.constData());
    if (mpv_initialize(mpv) < 0) {
        mpv_terminate_destroy(mpv);
        return nullptr;
    }
    mpv_observe_property(mpv, time_pos_id, "time-pos", MPV_FORMAT_DOUBLE);
    mpv_observe_property(mpv, duration_id, "duration", MPV_FORMAT_DOUBLE);
    // Waiting for a stream's data changes the play state without a command of ours.
    mpv_observe_property(mpv, paused_for_cache_id, "paused-for-cache", MPV_FORMAT_FLAG);
    return mpv;
}

QString length_text(double seconds) { return QString::number(seconds, 'f', 3); }

}  // namespace

MpvMediaPlayer::Options MpvMediaPlayer::production_options() {
    return {{"audio-fallback-to-null", "yes"}};
}

MpvMediaPlayer::MpvMediaPlayer(const Options& options, QObject* parent)
    : MediaPlayer(parent), options_(options) {}

void MpvMediaPlayer::start_core_beside() {
    if (core_started_ || core_beside_.valid()) return;
    // mpv refuses to start under a numeric locale other than "C"; the locale is
    // the process's, so it is set here rather than on the worker.
    std::setlocale(LC_NUMERIC, "C");
    core_beside_ = std::async(std::launch::async, [options = options_] { return create_core(options); });
}

mpv_handle* MpvMediaPlayer::core() {
    if (core_started_) return mpv_.get();
    core_started_ = true;
    mpv_handle* made = nullptr;
    if (core_beside_.valid()) {
        made = core_beside_.get();  // long ready, unless asked for at once
    } else {
        std::setlocale(LC_NUMERIC, "C");
        made = create_core(options_);
    }
    if (!made) return nullptr;
    // Ending the core waits for it: done on a worker.
    mpv_ = std::shared_ptr<mpv_handle>(made, [](mpv_handle* mpv) {
        QThreadPool::globalInstance()->start([mpv] { mpv_terminate_destroy(mpv); });
    });
    requests_ = std::make_unique<MpvRequestSender>(mpv_);
    events_ = std::make_unique<MpvEventReader>(mpv_, [this](std::vector<MpvNews> batch) {
        event_batches_.post([this, batch = std::move(batch)] { take_events(batch); });
    });
    return made;
}

MpvMediaPlayer::~MpvMediaPlayer() {
    if (core_beside_.valid()) core();  // a core still starting is ended as any other
    if (!mpv_) return;
    // After this no batch of events comes any more; one on its way dies with this object.
    events_.reset();
    send_command({"stop"});
    requests_.reset();
}

void MpvMediaPlayer::attach_video_panel(VideoPanel* panel) { panel_ = panel; }

void MpvMediaPlayer::send_command(std::initializer_list<QByteArray> arguments, quint64 reply_id) {
    if (!core()) return;
    requests_->send([words = QList<QByteArray>(arguments), reply_id](mpv_handle* mpv) {
        std::vector<const char*> argv;
        for (const QByteArray& word : words) argv.push_back(word.constData());
        argv.push_back(nullptr);
        mpv_command_async(mpv, reply_id, argv.data());
    });
}

void MpvMediaPlayer::set_flag(const char* name, bool on) {
    if (!core()) return;
    requests_->send([name, on](mpv_handle* mpv) {
        int value = on ? 1 : 0;
        mpv_set_property_async(mpv, 0, name, MPV_FORMAT_FLAG, &value);
    });
}

void MpvMediaPlayer::set_url(const QString& url) {
    // Like the original control with autoStart off: the new medium waits for play.
    if (mode_ == Mode::active) send_command({"stop"});
    take_new_ticket();
    url_ = url;
    mode_ = Mode::idle;
    paused_ = false;
    forget_medium();
    report_state();
}

void MpvMediaPlayer::play() {
    if (url_.isEmpty()) return;
    if (mode_ == Mode::active) {
        if (paused_) {
            paused_ = false;
            set_flag("pause", false);
            report_state();
        }
        return;
    }
    start_loading();
    report_state();
}

void MpvMediaPlayer::start_loading() {
    take_new_ticket();
    mode_ = Mode::active;
    paused_ = false;
    forget_medium();
    if (!core()) {
        mode_ = Mode::idle;  // no player at all: the medium never starts
        return;
    }
    set_flag("pause", false);
    send_command({"loadfile", url_.toUtf8(), "replace"}, ++load_request_);
}

void MpvMediaPlayer::pause() {
    if (mode_ != Mode::active || paused_) return;
    paused_ = true;
    set_flag("pause", true);
    report_state();
}

void MpvMediaPlayer::stop() {
    if (mode_ != Mode::active) return;
    send_command({"stop"});
    take_new_ticket();
    mode_ = Mode::stopped;
    paused_ = false;
    forget_medium();
    report_state();
}

void MpvMediaPlayer::close() {
    if (mode_ == Mode::active) send_command({"stop"});
    take_new_ticket();
    mode_ = Mode::idle;
    paused_ = false;
    forget_medium();
    report_state();
}

MediaPlayer::PlayState MpvMediaPlayer::play_state() const {
    switch (mode_) {
        case Mode::idle:
            return url_.isEmpty() ? PlayState::undefined : PlayState::ready;
        case Mode::stopped:
            return PlayState::stopped;
        case Mode::active:
            break;
    }
    if (paused_) return PlayState::paused;
    if (!loaded_) return PlayState::transitioning;
    return waiting_for_data_ ? PlayState::buffering : PlayState::playing;
}

void MpvMediaPlayer::report_state() {
    const PlayState state = play_state();
    if (state == reported_state_) return;
    reported_state_ = state;
    Q_EMIT state_changed(ticket(), state);
}

double MpvMediaPlayer::current_position() const {
    return has_current_media() && position_ > 0 ? position_ : 0;
}

void MpvMediaPlayer::set_current_position(double seconds) {
    if (!has_current_media()) return;
    send_command({"seek", QByteArray::number(seconds < 0 ? 0 : seconds, 'f', 3), "absolute"});
}

QString MpvMediaPlayer::current_position_string() const {
    const int seconds = static_cast<int>(current_position());
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

bool MpvMediaPlayer::has_current_media() const { return mpv_ && mode_ == Mode::active && loaded_; }

QString MpvMediaPlayer::current_media_duration() const {
    return has_current_media() ? length_ : QString();
}

void MpvMediaPlayer::set_volume(int volume) {
    if (!core()) return;
    requests_->send([volume = qBound(0, volume, 100)](mpv_handle* mpv) {
        double value = volume;
        mpv_set_property_async(mpv, 0, "volume", MPV_FORMAT_DOUBLE, &value);
    });
}

void MpvMediaPlayer::set_mute(bool mute) { set_flag("mute", mute); }

bool MpvMediaPlayer::full_screen() const {
    return panel_ ? panel_->is_full_screen() : full_screen_;
}

void MpvMediaPlayer::set_full_screen(bool on) {
    full_screen_ = on;
    if (panel_) panel_->set_full_screen(on);
}

QCoro::Task<QString> MpvMediaPlayer::duration_of(QString address) {
    return probe_media_duration(std::move(address));
}

void MpvMediaPlayer::forget_medium() {
    loaded_ = false;
    awaiting_length_ = false;
    current_entry_ = -1;
    position_ = 0;
    length_.clear();
}

void MpvMediaPlayer::take_property(const MpvNews& news) {
    switch (news.reply) {
        case paused_for_cache_id:
            waiting_for_data_ = news.has_value && news.value != 0;
            break;
        case time_pos_id:
            // Only while a medium of ours is open; it starts from 0.
            if (loaded_ || awaiting_length_) position_ = news.has_value ? news.value : 0;
            break;
        case duration_id:
            // A length reported once our medium is open is its length; "none" then
            // may still be from the medium before.
            if (loaded_ && !news.has_value) {
                length_.clear();
            } else if ((loaded_ || awaiting_length_) && news.has_value) {
                length_ = length_text(news.value);
                loaded_ = true;
                awaiting_length_ = false;
            }
            break;
        default:
            break;
    }
}

// The answer to the asking at the opening: the length, or that the medium has none.
void MpvMediaPlayer::take_length(const MpvNews& news) {
    if (!awaiting_length_ || news.reply != length_request_) return;
    length_ = news.error >= 0 && news.has_value ? length_text(news.value) : QString();
    loaded_ = true;
    awaiting_length_ = false;
}

void MpvMediaPlayer::take_events(const std::vector<MpvNews>& batch) {
    // What happened to our medium, told once the batch has been taken in.
    enum class Outcome { none, ended, failed } outcome = Outcome::none;
    for (const MpvNews& news : batch) {
        switch (news.event) {
            case MPV_EVENT_COMMAND_REPLY:
                // Only the reply to the latest load names the entry that is ours now.
                if (news.reply != 0 && news.reply == load_request_ && mode_ == Mode::active) {
                    if (news.error < 0 || !news.has_value) {
                        mode_ = Mode::idle;
                        outcome = Outcome::failed;
                        break;
                    }
                    if (news.entry >= 0) current_entry_ = news.entry;
                }
                break;
            case MPV_EVENT_START_FILE:
                last_started_entry_ = news.entry;
                break;
            case MPV_EVENT_VIDEO_RECONFIG:
                if (panel_) panel_->show_picture(mpv_);
                break;
            case MPV_EVENT_FILE_LOADED:
                // Open, with its length to come: reported with the next values, or
                // in answer to this asking, whichever is first.
                if (mode_ == Mode::active && current_entry_ >= 0 &&
                    last_started_entry_ == current_entry_ && !loaded_) {
                    awaiting_length_ = true;
                    requests_->send([request = ++length_request_](mpv_handle* mpv) {
                        mpv_get_property_async(mpv, request, "duration", MPV_FORMAT_DOUBLE);
                    });
                }
                break;
            case MPV_EVENT_PROPERTY_CHANGE:
                take_property(news);
                break;
            case MPV_EVENT_GET_PROPERTY_REPLY:
                take_length(news);
                break;
            case MPV_EVENT_END_FILE: {
                if (mode_ != Mode::active || news.entry != current_entry_) break;
                if (news.end_reason == MPV_END_FILE_REASON_REDIRECT) {
                    // A playlist (a radio's .m3u, say): its first entry plays in its place.
                    if (news.inserted_count > 0) current_entry_ = news.inserted_entry;
                    break;
                }
                if (news.end_reason == MPV_END_FILE_REASON_EOF) {
                    mode_ = Mode::stopped;
                    outcome = Outcome::ended;
                } else if (news.end_reason == MPV_END_FILE_REASON_ERROR) {
                    mode_ = Mode::idle;  // could not start, or broke off: ready again
                    outcome = Outcome::failed;
                } else {
                    break;  // stopped at our own request; the mode says so already
                }
                paused_ = false;
                forget_medium();
                break;
            }
            default:
                break;
        }
    }
    const quint64 medium = ticket();
    report_state();
    if (outcome == Outcome::ended) Q_EMIT medium_ended(medium);
    if (outcome == Outcome::failed) Q_EMIT start_failed(medium);
}
