#include "support/scripted_media_player.h"

void ScriptedMediaPlayer::log(const QString& call) {
    calls << call;
    if (on_call) on_call(call);
}

void ScriptedMediaPlayer::finish() {
    state_ = state_stopped;
    has_media_ = false;
    position_ = 0;
}

void ScriptedMediaPlayer::set_url(const QString& url) {
    log(QStringLiteral("url ") + url);
    url_ = url;
    state_ = state_ready;
    has_media_ = false;
    position_ = 0;
}

void ScriptedMediaPlayer::play() {
    log(QStringLiteral("play"));
    if (url_.isEmpty() || state_ == state_playing) return;
    if (state_ == state_paused) {
        state_ = state_playing;
        return;
    }
    started << url_;
    position_ = 0;
    if (slow_.contains(url_)) {
        state_ = state_transitioning;
        has_media_ = false;
        return;
    }
    opened();
}

void ScriptedMediaPlayer::opened() {
    const bool fails = failing_.contains(url_);
    state_ = fails ? state_ready : state_playing;
    has_media_ = !fails;
}

void ScriptedMediaPlayer::pause() {
    log(QStringLiteral("pause"));
    if (state_ == state_playing) state_ = state_paused;
}

void ScriptedMediaPlayer::stop() {
    log(QStringLiteral("stop"));
    if (state_ == state_playing || state_ == state_paused) finish();
}

void ScriptedMediaPlayer::close() {
    log(QStringLiteral("close"));
    state_ = url_.isEmpty() ? state_undefined : state_ready;
    has_media_ = false;
    position_ = 0;
}

QString ScriptedMediaPlayer::status() const {
    switch (state_) {
        case state_ready:
            return ready_status();
        case state_stopped:
            return stopped_status();
        case state_playing:
            return QStringLiteral("正在播放");
        case state_paused:
            return QStringLiteral("已暂停");
        default:
            return QString();
    }
}

void ScriptedMediaPlayer::set_current_position(double seconds) {
    log(QStringLiteral("seek %1").arg(seconds));
    position_ = seconds;
}

QString ScriptedMediaPlayer::current_position_string() const {
    const int seconds = static_cast<int>(position_);
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ScriptedMediaPlayer::current_media_duration() const {
    return has_media_ ? durations_.value(url_) : QString();
}

void ScriptedMediaPlayer::set_volume(int value) {
    log(QStringLiteral("volume %1").arg(value));
    volume = value;
}

void ScriptedMediaPlayer::set_mute(bool mute) {
    log(QStringLiteral("mute %1").arg(mute ? 1 : 0));
    muted = mute;
}
