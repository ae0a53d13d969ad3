#pragma once

#include "platform/media_player.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>

// A MediaPlayer whose media do what the test says, at once: play() starts the URL
// (playing) unless the test marked it as failing (ready, no medium); finish()
// plays the medium to its end. Every call is logged in order; the signals come
// as the real player gives them.
class ScriptedMediaPlayer final : public MediaPlayer {
    Q_OBJECT
public:
    // Script
    void fail(const QString& url) { failing_.insert(url); }
    // play() of this URL stays opening (transitioning) until opened() decides it.
    void open_slowly(const QString& url) { slow_.insert(url); }
    void opened();
    void set_duration(const QString& url, const QString& duration) { durations_[url] = duration; }
    // duration_of answers only at answer_durations() (else at once).
    void hold_durations() { durations_held_ = true; }
    void answer_durations();
    void finish();  // the medium has played to its end: stopped, medium_ended
    void set_position(double seconds) { position_ = seconds; }

    // Log: "url <u>", "play", "pause", "stop", "close", "seek <s>", "volume <v>", "mute <0|1>".
    QStringList calls;
    // Runs at each logged call, before the call takes effect.
    std::function<void(const QString& call)> on_call;
    // The URLs that play() started, in order (failed starts included).
    QStringList started;
    int volume = 100;
    bool muted = false;

    void set_url(const QString& url) override;
    QString url() const override { return url_; }
    void play() override;
    void pause() override;
    void stop() override;
    void close() override;
    PlayState play_state() const override { return state_; }
    double current_position() const override { return position_; }
    void set_current_position(double seconds) override;
    QString current_position_string() const override;
    bool has_current_media() const override { return has_media_; }
    QString current_media_duration() const override;
    void set_volume(int value) override;
    void set_mute(bool mute) override;
    bool full_screen() const override { return full_screen_; }
    void set_full_screen(bool on) override { full_screen_ = on; }
    QCoro::Task<QString> duration_of(QString address) override;

Q_SIGNALS:
    void durations_answered();

private:
    void log(const QString& call);
    // Moves to `state` and says so.
    void enter(PlayState state);

    QSet<QString> failing_;
    QSet<QString> slow_;
    QHash<QString, QString> durations_;
    bool durations_held_ = false;
    QString url_;
    PlayState state_ = PlayState::undefined;
    bool has_media_ = false;
    double position_ = 0;
    bool full_screen_ = false;
};
