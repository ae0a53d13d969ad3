/*
 * The music-list window shows the paths of state.music_list in 播放列表框 and keeps three copies in
 * step: the list in memory, the tree's items and the list file. toggle_music_list_window makes it,
 * it registers itself in playback.music_window, and its destructor resets music_window_open
 * whether it goes by its own close or by the toggle. Adding appends to all three at once, deleting
 * rewrites the file and refills the tree, and a double-click makes the chosen row the track,
 * writes the index line and starts it.
 */
#include "sound/music_list_window.h"

#include <algorithm>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "sound/music_list_file.h"
#include "sound/playback_session.h"
#include "sound/settings_window.h"
#include "sound/track_playback.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"

namespace {

// Pairs of caption and patterns separated by '|', the patterns by ';', handed to open_files as
// they are.
const QString track_filter = QStringLiteral(
    "音乐文件|*.MP3;*.WAV;*.WMA;*.midi;*.asf;*.wm;*.snd;*.au;*.mid|"
    "电影文件|*.DAT;*.MPG;*.AVI;*.wmv;*.mpeg;*.m1v;*.mp2;*.rmvb;*.rm;*.flv;*.mp4;*.3gp");

}  // namespace

MusicListWindow::MusicListWindow(PlaybackSession& playback, WeatherSession& weather)
    : QWidget(&playback.window(), Qt::Window),
      playback_(playback),
      state_(playback.window().state()) {
    // Closing deletes the window, so the destructor clears the open flag and the session's
    // QPointer becomes null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    ui.setupUi(this);
    ui.播放列表框->setColumnWidth(0, 280);
    playback.music_window = this;
    fill_music_list_window(*this);

    connect(ui.异形框1, &QPushButton::clicked, this, [this] { add_tracks(*this); });
    connect(ui.异形框2, &QPushButton::clicked, this, [this] { delete_tracks(*this); });
    // weather is captured by reference, so the object passed in must live as long as this window
    // can be clicked.
    connect(ui.异形框3, &QPushButton::clicked, this,
            [this, &weather] { open_settings_window(playback_, weather, this); });
    connect(ui.播放列表框, &QTreeWidget::itemDoubleClicked, this,
            [this] { play_chosen_track(*this); });
}

MusicListWindow::~MusicListWindow() { state_.music_window_open = 0; }

MainWindow& MusicListWindow::main_window() const { return playback_.window(); }

void toggle_music_list_window(PlaybackSession& playback, WeatherSession& weather) {
    ProgramState& state = playback.window().state();
    // The destructor sets the flag back to 0, so a window closed by its own title bar is followed
    // by a fresh window on the next click.
    if (state.music_window_open == 0) {
        state.music_window_open = 1;
        (new MusicListWindow(playback, weather))->show();
    } else {
        // Deleting a null QPointer does nothing, so this also works when the window is already
        // gone; the flag ends at 0 either way.
        delete playback.music_window;
        state.music_window_open = 0;
    }
}

void fill_music_list_window(MusicListWindow& window) {
    const ProgramState& state = window.main_window().state();
    // section keeps the name up to its first dot: "rock.emp" gives the caption "音乐列表(rock)".
    window.setWindowTitle(QStringLiteral("音乐列表(") + state.music_list_file.section(u'.', 0, 0) +
                          u')');
    QTreeWidget* view = window.ui.播放列表框;
    QList<QTreeWidgetItem*> items;
    for (const QString& path : state.music_list.items()) items.append(new QTreeWidgetItem({path}));
    view->addTopLevelItems(items);
    // track_index counts from 1; topLevelItem gives null for a row out of range, so an index of 0
    // or past the end selects nothing.
    if (QTreeWidgetItem* current = view->topLevelItem(state.track_index - 1)) {
        view->setCurrentItem(current);
        view->scrollToItem(current);
    }
}

void refill_music_list_window(PlaybackSession& playback) {
    MusicListWindow* window = playback.music_window;
    if (!window) return;
    // Emptied first because fill_music_list_window only adds items.
    window->ui.播放列表框->clear();
    fill_music_list_window(*window);
}

void add_tracks(MusicListWindow& window) {
    MainWindow& main_window = window.main_window();
    const QStringList paths = main_window.services().dialogs.open_files(
        &window, QStringLiteral("请选择音乐文件"), track_filter);
    // A cancelled dialog gives no paths, and nothing changes.
    if (paths.isEmpty()) return;
    ProgramState& state = main_window.state();
    for (const QString& path : paths) {
        state.music_list.append(path);
        // Added straight to the tree rather than by a refill, so the current item and the scroll
        // position stay.
        new QTreeWidgetItem(window.ui.播放列表框, {path});
    }
    append_to_music_list(main_window, paths);
}

void delete_tracks(MusicListWindow& window) {
    MainWindow& main_window = window.main_window();
    ProgramState& state = main_window.state();
    QTreeWidget* view = window.ui.播放列表框;
    QList<int> rows;
    // selectedRows comes in selection order; sorting makes the removals go from top to bottom.
    for (const QModelIndex& index : view->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty()) return;
    std::sort(rows.begin(), rows.end());
    // The tree is left alone during the loop, so every row still points at its own item while its
    // path is passed to remove_first.
    for (int row : rows) state.music_list.remove_first(view->topLevelItem(row)->text(0));

    // The index line keeps the index from before the deletion until the next index write.
    write_music_list(main_window, state.track_index);
    // Rebuilt from the shortened list instead of removing items one by one.
    view->clear();
    fill_music_list_window(window);
    // Clamped only after the write and the refill, which both use the old index; with every track
    // deleted it becomes 0.
    if (state.track_index > state.music_list.size()) state.track_index = state.music_list.size();
}

void play_chosen_track(MusicListWindow& window) {
    MainWindow& main_window = window.main_window();
    ProgramState& state = main_window.state();
    QTreeWidget* view = window.ui.播放列表框;
    // No current item gives row -1, which the check below turns away.
    const int row = view->currentItem() ? view->indexOfTopLevelItem(view->currentItem()) : -1;
    // contains takes the 1-based track number, the numbering of track_index and at().
    if (state.music_list.empty() || row < 0 || !state.music_list.contains(row + 1)) return;
    // Announced before any state changes, so whatever waits to play on its own cannot come in
    // after this start.
    window.playback().announce_request();
    state.track_index = row + 1;
    state.playback_kind = PlaybackKind::music;
    state.current_media_path = state.music_list.at(state.track_index);
    // The chosen track reaches the file's index line before the old playback is stopped and the
    // new one started.
    write_index_line(main_window);
    stop_all_playback(main_window);
    show_music_playing(main_window);
    play_current_track(window.playback());
}

void wire_music_list_window(PlaybackSession& playback, WeatherSession& weather) {
    MainWindow& main_window = playback.window();
    // The main window is the context, so the connection goes with it; playback and weather are
    // captured by reference and must live as long.
    QObject::connect(main_window.ui.超级按钮1, &QPushButton::clicked, &main_window,
                     [&playback, &weather] { toggle_music_list_window(playback, weather); });
}
