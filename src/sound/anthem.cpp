/*
 * Plays the anthem file as a single item. Everything else stops first, and the progress timer 时钟3
 * runs every 100 ms. The title is shown only if this start is still the latest when after_start
 * returns.
 */
#include "sound/anthem.h"

#include "core/main_window.h"
#include "core/program_state.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr int progress_period_ms = 100;

}  // namespace

QCoro::Task<> play_anthem(PlaybackSession& playback) {
    playback.announce_request();
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    stop_all_playback(window);
    state.playback_kind = PlaybackKind::anthem;
    show_single_playing(window);
    state.current_media_path = state.base_dir + QStringLiteral("/升旗音乐.mp3");
    window.时钟3->start(progress_period_ms);
    const quint64 ticket = start_medium(window, state.current_media_path);
    // A later start in between shows its own name.
    if (co_await after_start(window, ticket)) window.ui.当前歌曲->setText(QStringLiteral("升旗音乐"));
}
