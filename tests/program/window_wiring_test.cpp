/*
 * Checks that the main window's wiring reaches the settings and music-list windows, the anthem,
 * song requests, radio buttons and audition, using a scripted player and file dialogs that only
 * record their names.
 */
#include "program/main_window_wiring.h"

#include <gtest/gtest.h>

#include "core/grid_control.h"
#include "platform/system_serial_port.h"
#include "sound/music_list_window.h"
#include "sound/settings_window.h"
#include "support/grid_input.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/timetable.h"

#include <QMouseEvent>
#include <QTest>
#include <QToolTip>

// The main window's menu item "系统设置" and its button "曲目" reach their windows.
TEST(WindowWiring, MenuAndButtonOpenTheSettingsAndMusicListWindows) {
    TestWindow w;
    w.window.set_port(std::make_unique<SystemSerialPort>(w.base.file(QStringLiteral("ttyS%1"))));
    MainWindowWiring wiring(w.window);

    w.window.ui.action_settings->trigger();
    auto* settings = w.window.findChild<SettingsWindow*>();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVisible());
    settings->close();

    // 超级按钮1 toggles the window: the first click opens the music-list window, and the second leaves
    // wiring.playback.music_window null.
    w.window.ui.超级按钮1->click();
    ASSERT_TRUE(wiring.playback.music_window);
    EXPECT_TRUE(wiring.playback.music_window->isVisible());
    w.window.ui.超级按钮1->click();
    EXPECT_FALSE(wiring.playback.music_window);
}

// The anthem, the song requests, the radio buttons and the audition reach their
// handlers from the main window.
TEST(WindowWiring, RequestsRadioButtonsAndTheAuditionAreWired) {
    TestWindow w;
    w.window.set_port(std::make_unique<SystemSerialPort>(w.base.file(QStringLiteral("ttyS%1"))));
    ScriptedMediaPlayer* player = install_scripted_player(w.window);
    QStringList dialogs;
    // Each dialog request records its name and returns an empty string, so no real dialog is
    // shown.
    w.services.file_dialogs.open = [&dialogs](QWidget*, const FileDialogRequest& request) {
        dialogs << request.name;
        return QString();
    };
    MainWindowWiring wiring(w.window);
    Ui::MainWindow& ui = w.window.ui;

    ui.action_play_anthem->trigger();
    // started.value(0) yields an empty string rather than failing when nothing has started.
    EXPECT_EQ(player->started.value(0), w.base.file(QStringLiteral("升旗音乐.mp3")));

    ui.action_request_song->trigger();
    QTest::mousePress(ui.当前歌曲, Qt::LeftButton);
    QTest::mousePress(ui.当前歌曲, Qt::RightButton);
    // The request action and the two presses together ask for these two dialogs, in this order.
    EXPECT_EQ(dialogs, (QStringList{QStringLiteral("通用对话框3"), QStringLiteral("通用对话框1")}));

    for (const QString& name : {QStringLiteral("一台"), QStringLiteral("二台")}) {
        w.state.station_names.append(name);
        w.state.station_urls.append(QStringLiteral("http://127.0.0.1:8000/") + name);
    }
    // Station numbers count from 1: with both set to 1, 开电台 plays 一台 and 选台 then plays 二台, while
    // mid(1) skips the anthem started above.
    w.state.timetable_station = 1;
    w.state.station_cursor = 1;
    ui.开电台->click();
    ui.选台->click();
    EXPECT_EQ(player->started.mid(1), (QStringList{QStringLiteral("http://127.0.0.1:8000/一台"),
                                                   QStringLiteral("http://127.0.0.1:8000/二台")}));

    set_timetable(w.window, {{QStringLiteral("08:00:00"), QStringLiteral("上课铃")},
                             {QStringLiteral("09:00:00"), QStringLiteral("下课")}});
    click_cell(*ui.高级表格1, 2, 0);
    EXPECT_EQ(w.state.selected_grid_row, 2);
    // Column 1 gets the highlight 65280 too, so the click marks the whole row and not only the
    // clicked cell.
    EXPECT_EQ(ui.高级表格1->background(2, 1), 65280);
    ui.异形框2->click();
    // The audition plays the selected row's entry from the bell folder, so here 下课 becomes
    // 铃声/下课.mp3.
    EXPECT_EQ(player->started.last(), w.base.file(QStringLiteral("铃声/下课.mp3")));

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), QPointF(105, 205), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    // sendEvent delivers the move at once, so the tooltip text is already set when it is checked.
    QCoreApplication::sendEvent(ui.异形框2, &move);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("选中表中铃声,可试听"));
}
