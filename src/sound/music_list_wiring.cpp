#include "sound/music_list_wiring.h"

#include <QTimer>

#include "core/main_window.h"
#include "sound/music_order.h"
#include "sound/track_playback.h"

void wire_music_list(MainWindow& window) {
    Ui::MainWindow& ui = window.ui;
    QObject::connect(window.时钟3, &QTimer::timeout, &window, [&window] { progress_tick(window); });
    QObject::connect(ui.下一首按钮, &QPushButton::clicked, &window, [&window] {
        window.ui.播放按钮->hide();
        window.ui.暂停按钮->show();
        next_track(window);
    });
    QObject::connect(ui.上一首按钮, &QPushButton::clicked, &window, [&window] {
        window.ui.播放按钮->hide();
        window.ui.暂停按钮->show();
        previous_track(window);
    });
    QObject::connect(ui.循环按钮, &QPushButton::clicked, &window,
                     [&window] { click_loop_button(window); });
    QObject::connect(ui.随机按钮, &QPushButton::clicked, &window,
                     [&window] { click_random_button(window); });
    QObject::connect(ui.action_play_music, &QAction::triggered, &window,
                     [&window] { play_music(window); });
}
