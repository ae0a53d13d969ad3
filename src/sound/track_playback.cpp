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

bool music_window_exists(MainWindow& window) { return music_list_window(window) != nullptr; }

void enable_play_and_pause(MainWindow& window) {
    window.ui.播放按钮->setEnabled(true);
    window.ui.暂停按钮->setEnabled(true);
}

// The common end of moving to another track: selection, buttons, path, index, play.
void go_to_current_track(MainWindow& window) {
    ProgramState& state = window.state();
    if (music_window_exists(window)) select_current_track(window);
    enable_play_and_pause(window);
    state.current_media_path = state.music_list.at(state.track_index);
    write_index_line(window);
    play_current_track(window);
}

// A run of tracks that fail to start goes on from here, one wait at a time,
// instead of nesting calls inside the handler. A medium still being opened when
// the wait ends is judged again after another wait: a slow failure must not
// leave the list standing still.
void judge_track_start(MainWindow& window, const QString& name) {
    after_start_wait(window, [&window, name] {
        ProgramState& state = window.state();
        read_media_duration(window);
        window.时钟3->start(progress_period_ms);
        window.ui.当前歌曲->setText(name);
        MediaPlayer* player = window.player();
        const int started = player ? player->play_state() : MediaPlayer::state_undefined;
        if (started == MediaPlayer::state_transitioning) {
            judge_track_start(window, name);
        } else if (started == MediaPlayer::state_ready) {
            ++state.failed_track_count;
            if (state.failed_track_count >= state.music_list.size()) {
                stop_all_playback(window);
                state.failed_track_count = 0;
            }
            // The next track's own wait judges it (and resets the count when it plays).
            if (state.failed_track_count != 0) next_track(window);
        } else if (started == MediaPlayer::state_playing) {
            state.failed_track_count = 0;
        }
    });
}

}  // namespace

void play_current_track(MainWindow& window) {
    ProgramState& state = window.state();
    if (!state.music_list.contains(state.track_index)) return;
    if (MediaPlayer* player = window.player()) {
        player->set_url(state.current_media_path);
        player->play();
    }
    window.ui.多功能条1->setValue(0);
    judge_track_start(window, track_name(state.music_list.at(state.track_index)));
}

void next_track(MainWindow& window) {
    ProgramState& state = window.state();
    if (state.music_list.empty()) return;
    state.track_index = state.track_index < state.music_list.size() ? state.track_index + 1 : 1;
    go_to_current_track(window);
}

void previous_track(MainWindow& window) {
    ProgramState& state = window.state();
    if (state.music_list.empty()) return;
    state.track_index = state.track_index > 1 ? state.track_index - 1 : state.music_list.size();
    go_to_current_track(window);
}

void select_current_track(MainWindow& window) {
    MusicListWindow* music_window = music_list_window(window);
    if (!music_window) return;
    QAbstractItemView* view = music_window->ui.播放列表框;
    std::set<int> selected_rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        selected_rows.insert(index.row());
    if (selected_rows.size() != 1) return;
    const QModelIndex current = view->model()->index(window.state().track_index - 1, 0);
    view->selectionModel()->clearSelection();
    if (!current.isValid()) return;
    view->selectionModel()->select(current,
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view->scrollTo(current);
}

void play_music(MainWindow& window) {
    ProgramState& state = window.state();
    if (state.music_list.empty() || state.track_index <= 0) return;
    state.current_media_path = state.music_list.at(state.track_index);
    state.playback_kind = QStringLiteral("音乐");
    stop_all_playback(window);
    show_music_playing(window);
    play_current_track(window);
}

void progress_tick(MainWindow& window) {
    ProgramState& state = window.state();
    MediaPlayer* player = window.player();
    if (!player) return;
    window.ui.多功能条1->setValue(static_cast<int>(player->current_position()));

    const bool random = state.random_play == u"是";
    const bool in_order = state.random_play == u"否";
    if (!(random || in_order) || state.playback_kind != u"音乐" ||
        player->status() != MediaPlayer::stopped_status())
        return;
    window.ui.多功能条1->setValue(0);
    player->close();
    if (state.music_list.empty()) return;
    const int size = state.music_list.size();
    if (random)
        state.track_index = playback_session(window).random_between(1, size);
    else
        state.track_index = state.track_index < size ? state.track_index + 1 : 1;
    write_index_line(window);
    enable_play_and_pause(window);
    if (music_window_exists(window)) select_current_track(window);
    state.current_media_path = state.music_list.at(state.track_index);
    play_current_track(window);
}
