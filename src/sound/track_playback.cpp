#include "sound/track_playback.h"

#include <QAbstractItemView>
#include <QTimer>
#include <set>

#include "core/main_window.h"
#include "core/program_state.h"
#include "platform/media_player.h"
#include "sound/music_list_file.h"
#include "sound/music_list_window.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"

namespace {

constexpr int progress_period_ms = 100;

// The text after the last "/" or "\" (paths may come from Windows).
QString track_name(const QString& path) {
    return path.mid(qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\')) + 1);
}

void enable_play_and_pause(MainWindow& window) {
    window.ui.播放按钮->setEnabled(true);
    window.ui.暂停按钮->setEnabled(true);
}

// The common end of moving to another track: selection, buttons, path, index, play.
void go_to_current_track(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    if (playback.music_window) select_current_track(playback);
    enable_play_and_pause(window);
    state.current_media_path = state.music_list.at(state.track_index);
    write_index_line(window);
    play_current_track(playback);
}

// The track after the current one (after the last, the first).
void go_to_next_track(PlaybackSession& playback) {
    ProgramState& state = playback.window().state();
    state.track_index = state.track_index < state.music_list.size() ? state.track_index + 1 : 1;
    go_to_current_track(playback);
}

}  // namespace

QCoro::Task<> play_current_track(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    if (!state.music_list.contains(state.track_index)) co_return;
    const quint64 ticket = start_medium(window, state.current_media_path);
    window.ui.多功能条1->setValue(0);
    const QString name = track_name(state.music_list.at(state.track_index));
    if (!co_await after_start(window, ticket)) co_return;

    window.时钟3->start(progress_period_ms);
    window.ui.当前歌曲->setText(name);
    // A medium still being opened when the wait ends is judged after another
    // wait: a slow failure must not leave the list standing still.
    MediaPlayer* player = window.player();
    auto started = player ? player->play_state() : MediaPlayer::PlayState::undefined;
    while (started == MediaPlayer::PlayState::transitioning) {
        if (!co_await after_start(window, ticket)) co_return;
        started = window.player()->play_state();
    }
    // A run of tracks that fail to start goes on from here, one wait at a time,
    // instead of nesting calls inside the handler.
    if (started == MediaPlayer::PlayState::ready) {
        ++state.failed_track_count;
        if (state.failed_track_count >= state.music_list.size()) {
            stop_all_playback(window);
            state.failed_track_count = 0;
        }
        // The next track's own wait judges it (and resets the count when it plays).
        // Nobody asked for it: whatever waits to play goes on waiting.
        if (state.failed_track_count != 0) go_to_next_track(playback);
    } else if (started == MediaPlayer::PlayState::playing) {
        state.failed_track_count = 0;
    }
}

void next_track(PlaybackSession& playback) {
    if (playback.window().state().music_list.empty()) return;
    playback.announce_request();
    go_to_next_track(playback);
}

void previous_track(PlaybackSession& playback) {
    ProgramState& state = playback.window().state();
    if (state.music_list.empty()) return;
    playback.announce_request();
    state.track_index = state.track_index > 1 ? state.track_index - 1 : state.music_list.size();
    go_to_current_track(playback);
}

void select_current_track(PlaybackSession& playback) {
    if (!playback.music_window) return;
    QAbstractItemView* view = playback.music_window->ui.播放列表框;
    std::set<int> selected_rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        selected_rows.insert(index.row());
    if (selected_rows.size() != 1) return;
    const QModelIndex current = view->model()->index(playback.window().state().track_index - 1, 0);
    view->selectionModel()->clearSelection();
    if (!current.isValid()) return;
    view->selectionModel()->select(current,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->scrollTo(current);
}

void play_music(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    if (state.music_list.empty() || state.track_index <= 0) return;
    playback.announce_request();
    state.current_media_path = state.music_list.at(state.track_index);
    state.playback_kind = PlaybackKind::music;
    stop_all_playback(window);
    show_music_playing(window);
    play_current_track(playback);
}

void progress_tick(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    if (MediaPlayer* player = window.player())
        window.ui.多功能条1->setValue(static_cast<int>(player->current_position()));
}

void medium_ended(PlaybackSession& playback, quint64 ticket) {
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    MediaPlayer* player = window.player();
    if (!player || player->ticket() != ticket || !window.时钟3->isActive() || state.random_play == MusicOrder::none ||
        state.playback_kind != PlaybackKind::music)
        return;
    window.ui.多功能条1->setValue(0);
    player->close();
    if (state.music_list.empty()) return;
    const int size = state.music_list.size();
    if (state.random_play == MusicOrder::random)
        state.track_index = playback.random_between(1, size);
    else
        state.track_index = state.track_index < size ? state.track_index + 1 : 1;
    write_index_line(window);
    enable_play_and_pause(window);
    if (playback.music_window) select_current_track(playback);
    state.current_media_path = state.music_list.at(state.track_index);
    play_current_track(playback);
}
