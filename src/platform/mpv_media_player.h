#pragma once

#include "platform/mailbox.h"
#include "platform/media_player.h"
#include "platform/mpv_event_reader.h"
#include "platform/mpv_request_sender.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>

#include <future>
#include <memory>
#include <vector>

struct mpv_handle;
class VideoPanel;

// 播放器1 on libmpv. Nothing here waits for mpv's core, which may be busy for a
// while opening or closing a file: commands and settings go to mpv from a thread
// of their own, the position, length and buffering are the last values mpv
// reported, and mpv's events, read on another thread, are taken in on the GUI thread.
class MpvMediaPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    // mpv options, name and value, set before mpv starts (for example the audio output).
    using Options = QList<QPair<QByteArray, QByteArray>>;
    // An installed program: a machine without a usable sound card still plays, silently.
    static Options production_options();

    explicit MpvMediaPlayer(const Options& options, QObject* parent = nullptr);
    ~MpvMediaPlayer() override;

    void set_url(const QString& url) override;
    QString url() const override { return url_; }
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    PlayState play_state() const override;
    double current_position() const override;
    void set_current_position(double seconds) override;
    QString current_position_string() const override;
    bool has_current_media() const override;
    QString current_media_duration() const override;
    void set_volume(int volume) override;
    void set_mute(bool mute) override;
    bool full_screen() const override;
    void set_full_screen(bool on) override;
    QCoro::Task<QString> duration_of(QString address) override;

    // Starts the mpv core on a worker, so that the first medium need not wait for
    // it. Without this call the core starts at the first call that needs it.
    void start_core_beside();

    // The mpv core once started (by the first call that needs it), else null.
    // Shared, so that the core ends only after the render context that draws from it.
    std::shared_ptr<mpv_handle> handle() const { return mpv_; }
    // The panel that shows the video and goes full screen; it draws from the
    // core once a video has started.
    void attach_video_panel(VideoPanel* panel);

private:
    // idle: no medium open (the URL, if any, is ready to play); stopped: stopped by
    // the user or played to its end; active: opening, playing or paused.
    enum class Mode { idle, stopped, active };

    // Started at first need, or taken from start_core_beside: a program start
    // does not wait for the media library.
    mpv_handle* core();
    void start_loading();
    void send_command(std::initializer_list<QByteArray> arguments, quint64 reply_id = 0);
    void set_flag(const char* name, bool on);
    void take_events(const std::vector<MpvNews>& batch);
    void take_property(const MpvNews& news);
    void take_length(const MpvNews& news);
    // A medium of ours opened, ended or left: what mpv reported of the last one goes.
    void forget_medium();
    // Tells the world when the play state has moved since it was last told.
    void report_state();

    Options options_;
    bool core_started_ = false;
    std::future<mpv_handle*> core_beside_;
    std::shared_ptr<mpv_handle> mpv_;
    QString url_;
    Mode mode_ = Mode::idle;
    bool paused_ = false;
    bool loaded_ = false;             // the current medium is open and has a length
    bool awaiting_length_ = false;    // the current medium is open, its length yet to come
    quint64 length_request_ = 0;      // reply id of the last asking for the length
    // The last values mpv reported for the current medium.
    double position_ = 0;
    QString length_;
    bool waiting_for_data_ = false;
    qint64 current_entry_ = -1;       // mpv's playlist entry of the current medium
    qint64 last_started_entry_ = -1;  // the entry mpv last began to open
    quint64 load_request_ = 0;        // reply id of the last load command
    bool full_screen_ = false;
    PlayState reported_state_ = PlayState::undefined;
    QPointer<VideoPanel> panel_;
    // mpv's events, from the reader's thread to this object's.
    Mailbox event_batches_;
    std::unique_ptr<MpvRequestSender> requests_;
    std::unique_ptr<MpvEventReader> events_;
};
