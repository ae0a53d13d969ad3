/*
 * Connects the main window's music-list controls to the playback session's functions. Most
 * connections take the session as context and end with it; the loop and random buttons take the
 * window. The player's end-of-medium signal is connected only if the window holds a player at this
 * call, so a player made later stays unconnected.
 */
#include "sound/music_list_wiring.h"

#include <QTimer>

#include "core/main_window.h"
#include "platform/media_player.h"
#include "sound/music_order.h"
#include "sound/playback_session.h"
#include "sound/track_playback.h"

void wire_music_list(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    Ui::MainWindow& ui = window.ui;
    QObject::connect(window.时钟3, &QTimer::timeout, &playback,
                     [&playback] { progress_tick(playback); });
    if (MediaPlayer* player = window.player())
        QObject::connect(player, &MediaPlayer::medium_ended, &playback,
                         [&playback](quint64 ticket) { medium_ended(playback, ticket); });
    // The play button is hidden and the pause button shown before the track changes, the same as
    // for the previous-track button.
    QObject::connect(ui.下一首按钮, &QPushButton::clicked, &playback, [&playback] {
        playback.window().ui.播放按钮->hide();
        playback.window().ui.暂停按钮->show();
        next_track(playback);
    });
    QObject::connect(ui.上一首按钮, &QPushButton::clicked, &playback, [&playback] {
        playback.window().ui.播放按钮->hide();
        playback.window().ui.暂停按钮->show();
        previous_track(playback);
    });
    QObject::connect(ui.循环按钮, &QPushButton::clicked, &window,
                     [&window] { click_loop_button(window); });
    QObject::connect(ui.随机按钮, &QPushButton::clicked, &window,
                     [&window] { click_random_button(window); });
    QObject::connect(ui.action_play_music, &QAction::triggered, &playback,
                     [&playback] { play_music(playback); });
}
