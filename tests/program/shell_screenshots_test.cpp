// Pictures of the main window and the shell's small windows, written only on request.
#include "core/grid_control.h"
#include "core/skin.h"
#include "program/about_window.h"
#include "program/calendar_window.h"
#include "program/main_window_wiring.h"
#include "program/wiring_diagram_window.h"
#include "support/recording_port.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/timetable.h"

#include <QApplication>
#include <QDir>
#include <QMenu>
#include <gtest/gtest.h>

// Writes main.png, help_menu.png, calendar.png, wiring_diagram.png and about.png
// into the folder QUELV_SCREENSHOT_DIR; skipped unless that folder is given.
TEST(ShellScreenshots, Screenshots) {
    // Only the environment names the folder; when it is empty the test is skipped.
    const QString folder = qEnvironmentVariable("QUELV_SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP() << "set QUELV_SCREENSHOT_DIR to write screenshots";
    QDir().mkpath(folder);

    // The fixed date, a Tuesday at 08:00, matches the texts set into the labels below.
    TestWindow w{QDateTime(QDate(2026, 2, 17), QTime(8, 0))};
    w.window.set_player(std::make_unique<ScriptedMediaPlayer>());
    // The scripted player and a port that drops every code keep sound and relay traffic out of the
    // pictures.
    w.window.set_port(std::make_unique<RecordingPort>([](const QString&) {}));
    MainWindowWiring wiring(w.window);
    apply_skin(3);
    auto& ui = w.window.ui;
    ui.画板1->setText("2026年02月17日 星期二 08:00:00");
    ui.周态->setText("本日执行周二打铃");
    ui.标签3->setText("今天：晴 3～12℃ 北风2级   明天：多云 4～11℃");
    set_timetable(w.window, {{"07:30:00", "天气预报"},
                             {"07:50:00", "预备铃"},
                             {"08:00:00", "上课铃"},
                             {"08:45:00", "下课铃"},
                             {"09:40:00", "下课铃+放音乐"},
                             {"12:00:00", "播电台"}});
    ui.高级表格1->set_text(0, 0, "铃音类型");
    ui.高级表格1->set_text(0, 1, "播放时间");
    ui.高级表格1->set_column_width(0, 80);
    ui.高级表格1->set_column_width(1, 60);
    // Puts the grid cursor on row 3 so the picture shows a selected row.
    ui.高级表格1->move_cursor(3, 0);
    w.window.show();
    EXPECT_TRUE(w.window.grab().save(folder + "/main.png"));
    // The menu is never popped up, so adjustSize gives it a size before it is grabbed.
    ui.menu_help->adjustSize();
    EXPECT_TRUE(ui.menu_help->grab().save(folder + "/help_menu.png"));
    w.window.托盘->adjustSize();
    EXPECT_TRUE(w.window.托盘->grab().save(folder + "/tray_menu.png"));

    // Each opener shows its dialog and is paired with the file name its picture goes to.
    const std::pair<QDialog*, const char*> windows[] = {
        {open_calendar_window(w.window), "/calendar.png"},
        {open_wiring_diagram_window(w.window), "/wiring_diagram.png"},
        {open_about_window(w.window), "/about.png"},
    };
    for (const auto& [window, name] : windows) {
        EXPECT_TRUE(window->grab().save(folder + name));
        // Closes each dialog so none stays open over the next picture.
        window->close();
    }
    // Clears the application-wide style sheet so later tests in the process do not run under the
    // skin.
    qApp->setStyleSheet(QString());
}
