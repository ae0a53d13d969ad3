/*
 * Gathers the player controls that the playback code shares: stopping, pausing and resuming,
 * volume and mute, the time display and seeking from the progress bar. Every call to the player
 * first checks window.player(), so each control works with no player at all. start_medium returns
 * a ticket, and after_start waits 300 ms, then checks that ticket before reading the length. A
 * later start therefore makes an earlier caller's wait return false.
 */
#include "sound/transport.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/media_player.h"
#include "platform/text.h"
#include "sound/playback_session.h"
#include "sound/transport_looks.h"

#include <QTimer>

namespace {

constexpr int progress_period_ms = 100;
constexpr int start_wait_ms = 300;

// "m:ss" of a length in seconds; minutes are not carried into hours.
QString length_text(int seconds) {
    // 125 gives "2:05" and 3700 gives "61:40".
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace

void stop_all_playback(MainWindow& window) {
    show_stopped_look(window);
    // Resetting the radio buttons also stops and closes the player.
    reset_radio_buttons(window);
    if (window.state().speech_engine) window.state().speech_engine->stop();
    window.ui.多功能条1->setValue(0);
    window.时钟3->stop();
    window.ui.画板2->clear();
    // The display returns to a zero time and zero length.
    window.ui.画板2->setText(QStringLiteral("00:00/0:00"));
}

void stop_on_request(PlaybackSession& playback) {
    playback.announce_request();
    stop_all_playback(playback.window());
}

void reset_radio_buttons(MainWindow& window) {
    window.ui.开电台->show();
    window.ui.选台->setEnabled(false);
    stop_player(window);
}

void stop_player(MainWindow& window) {
    if (MediaPlayer* player = window.player()) {
        player->stop();
        player->close();
    }
}

void pause_playback(MainWindow& window) {
    if (MediaPlayer* player = window.player()) player->pause();
    window.ui.播放按钮->show();
    window.ui.暂停按钮->hide();
}

void resume_playback(MainWindow& window) {
    if (window.state().playback_kind == PlaybackKind::music)
        show_music_playing(window);
    else
        show_single_playing(window);
    if (MediaPlayer* player = window.player()) player->play();
    window.时钟3->start(progress_period_ms);
    window.ui.播放按钮->hide();
    window.ui.暂停按钮->show();
}

void read_media_duration(MainWindow& window) {
    MediaPlayer* player = window.player();
    ProgramState& state = window.state();
    // current_media is cleared when nothing is loaded, so later readers see null rather than a
    // stale player.
    state.current_media = player && player->has_current_media() ? player : nullptr;
    if (state.current_media)
        set_media_length(window, text::to_number(state.current_media->current_media_duration()));
}

void set_media_length(MainWindow& window, int seconds) {
    window.state().media_length = seconds;
    // The bar's maximum is the length in seconds, so the bar's value is a position in seconds.
    window.ui.多功能条1->setMaximum(seconds);
}

void show_playback_time(MainWindow& window) {
    MediaPlayer* player = window.player();
    const int bar = window.ui.多功能条1->value();
    QString played = QStringLiteral("00:00");
    if (player) {
        const int position = static_cast<int>(player->current_position());
        // The tick writes the second it has just read, so only a move by the user seeks.
        if (position != bar && player->play_state() != MediaPlayer::PlayState::ready) {
            // The bar's value becomes the new position, and playback goes on from there.
            player->set_current_position(bar);
            player->play();
        }
        played = player->current_position_string();
    }
    window.ui.画板2->clear();
    window.ui.画板2->setText(played + u'/' + length_text(window.state().media_length));
}

void apply_volume(MainWindow& window) {
    if (MediaPlayer* player = window.player()) player->set_volume(window.ui.多功能条2->value());
}

void apply_mute(MainWindow& window) {
    if (MediaPlayer* player = window.player()) player->set_mute(window.ui.喇叭钮->isChecked());
}

void toggle_video_area(MainWindow& window) {
    // isHidden, not isVisible: the answer must not depend on whether the window is shown.
    window.ui.图片框2->setVisible(window.ui.图片框2->isHidden());
}

void toggle_full_screen(MainWindow& window) {
    if (MediaPlayer* player = window.player()) player->set_full_screen(!player->full_screen());
}

quint64 start_medium(MainWindow& window, const QString& url) {
    MediaPlayer* player = window.player();
    // With no player the ticket is 0, and after_start then returns false because there is no
    // player.
    return player ? player->start(url) : 0;
}

QCoro::Task<bool> after_start(MainWindow& window, quint64 ticket) {
    // The delay is tied to the main window as its context.
    co_await window.services().scheduler.delay(start_wait_ms, &window);
    MediaPlayer* player = window.player();
    // A different ticket means another medium was started during the wait, and false tells the
    // caller to drop this one.
    if (!player || player->ticket() != ticket) co_return false;
    read_media_duration(window);
    co_return true;
}
