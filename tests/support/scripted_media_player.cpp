/*
 * Implements the scripted player's calls as immediate state changes: each public call is logged
 * first, and state moves through enter, which emits state_changed only on a real change. Setting a
 * URL, starting, stopping and closing take a new ticket before changing state, so the signals
 * carry the newest request's ticket. duration_of is a coroutine that can be held until
 * answer_durations emits durations_answered.
 */
#include "support/scripted_media_player.h"

#include <qcorosignal.h>

void ScriptedMediaPlayer::log(const QString& call) {
    calls << call;
    // on_call runs before any state change, so a test can react to a call as it is made.
    if (on_call) on_call(call);
}

void ScriptedMediaPlayer::enter(PlayState state) {
    if (state == state_) return;
    state_ = state;
    Q_EMIT state_changed(ticket(), state);
}

void ScriptedMediaPlayer::finish() {
    has_media_ = false;
    position_ = 0;
    enter(PlayState::stopped);
    Q_EMIT medium_ended(ticket());
}

void ScriptedMediaPlayer::set_url(const QString& url) {
    log(QStringLiteral("url ") + url);
    take_new_ticket();
    url_ = url;
    has_media_ = false;
    position_ = 0;
    enter(PlayState::ready);
}

void ScriptedMediaPlayer::play() {
    log(QStringLiteral("play"));
    // Playing while already playing only logs; resuming from pause keeps the same ticket and
    // position.
    if (url_.isEmpty() || state_ == PlayState::playing) return;
    if (state_ == PlayState::paused) {
        enter(PlayState::playing);
        return;
    }
    take_new_ticket();
    started << url_;
    position_ = 0;
    if (slow_.contains(url_)) {
        has_media_ = false;
        enter(PlayState::transitioning);
        return;
    }
    opened();
}

void ScriptedMediaPlayer::opened() {
    // A failing URL ends in ready with no medium and emits start_failed; any other starts playing
    // at position 0.
    const bool fails = failing_.contains(url_);
    has_media_ = !fails;
    position_ = 0;
    enter(fails ? PlayState::ready : PlayState::playing);
    if (fails) Q_EMIT start_failed(ticket());
}

void ScriptedMediaPlayer::pause() {
    log(QStringLiteral("pause"));
    if (state_ == PlayState::playing) enter(PlayState::paused);
}

void ScriptedMediaPlayer::stop() {
    log(QStringLiteral("stop"));
    // From ready, stopped, undefined or transitioning the call is only logged and no ticket is
    // taken.
    if (state_ != PlayState::playing && state_ != PlayState::paused) return;
    take_new_ticket();
    has_media_ = false;
    position_ = 0;
    enter(PlayState::stopped);
}

void ScriptedMediaPlayer::close() {
    log(QStringLiteral("close"));
    take_new_ticket();
    has_media_ = false;
    position_ = 0;
    enter(url_.isEmpty() ? PlayState::undefined : PlayState::ready);
}

void ScriptedMediaPlayer::set_current_position(double seconds) {
    log(QStringLiteral("seek %1").arg(seconds));
    position_ = seconds;
}

QString ScriptedMediaPlayer::current_position_string() const {
    // Truncates to whole seconds, so 125.7 shows as 02:05.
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

QCoro::Task<QString> ScriptedMediaPlayer::duration_of(QString address) {
    if (durations_held_) co_await qCoro(this, &ScriptedMediaPlayer::durations_answered);
    co_return durations_.value(address);
}

void ScriptedMediaPlayer::answer_durations() {
    durations_held_ = false;
    Q_EMIT durations_answered();
}
