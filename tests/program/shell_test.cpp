// The main-window shell on the wired window: its menu items, the tray icon,
// closing, exit, help and the small windows.
#include "program/shell.h"

#include "core/grid_control.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/lunar_month_view.h"
#include "platform/second_ticker.h"
#include "program/about_window.h"
#include "program/calendar_window.h"
#include "program/main_window_wiring.h"
#include "program/wiring_diagram_window.h"
#include "sound/settings_window.h"
#include "support/recording_port.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/time_page.h"
#include "support/timetable.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>

namespace {

// A wired main window whose outside effects are recorded: the player's starts,
// the relay codes, what the launcher was asked to open, the warnings shown.
class Shell {
public:
    Shell() : wiring(equipped(w)) {
        // A desktop with a tray, and the icon in it as the initialisation shows it.
        w.services.tray_available = [] { return true; };
        w.window.托盘图标1->show();
        w.services.url_opener.start = [this](const QString& program, const QString& argument) {
            launched << program << argument;
            return true;
        };
        w.services.message_boxes.warning = [this](QWidget*, const QString& text) {
            warnings << text;
        };
    }

    template <typename T>
    T* open_window() const {
        T* window = w.window.findChild<T*>();
        return window && window->isVisible() ? window : nullptr;
    }

    TestWindow w;
    ScriptedMediaPlayer* player = nullptr;
    QStringList sent;
    QStringList launched;
    QStringList warnings;
    MainWindowWiring wiring;

private:
    MainWindow& equipped(TestWindow& test) {
        auto owned = std::make_unique<ScriptedMediaPlayer>();
        player = owned.get();
        test.window.set_player(std::move(owned));
        test.state.player_controls = player;
        test.window.set_port(std::make_unique<RecordingPort>([this](const QString& code) {
            sent << code;
        }));
        return test.window;
    }
};

QAction* item(Shell& shell, const char* name) {
    return shell.w.window.findChild<QAction*>(QLatin1String(name));
}

// Writes a music list of `tracks` paths whose index line says 1.
void write_music_list(Shell& shell, int tracks) {
    ProgramState& state = shell.w.state;
    state.music_list_file = "list.emp";
    QByteArray file = "00001\r\n";
    for (int n = 1; n <= tracks; ++n) {
        const QString path = shell.w.base.file(QStringLiteral("音乐/%1.mp3").arg(n));
        shell.w.base.write(QStringLiteral("音乐/%1.mp3").arg(n), "x");
        state.music_list.append(path);
        file += path.toUtf8() + "\r\n";
    }
    shell.w.base.write("list.emp", file);
    state.track_index = 1;
}

struct MenuCase {
    const char* item;
    std::function<void(Shell&)> before;
    std::function<bool(Shell&)> reached;
};

// Every menu item of the shell reaches its operation through the wiring.
TEST(Shell, EveryMenuItemReachesItsOperation) {
    const auto nothing = [](Shell&) {};
    const auto ended = [](Shell& s) {
        return s.w.services.program_exit.ending() && s.w.services.program_exit.exit_code() == 0;
    };
    const auto help_opened = [](Shell& s) {
        return s.launched == QStringList{"xdg-open", s.w.base.file("澄川铃声系统.chm")};
    };
    const auto write_help = [](Shell& s) { s.w.base.write("澄川铃声系统.chm", "help"); };
    const auto weekday = [](int day) {
        return [day](Shell& s) {
            return s.w.state.weekday_override == 1 && s.w.state.timetable_weekday == day;
        };
    };
    const MenuCase cases[] = {
        {"action_exit", nothing, ended},
        {"action_tray_exit", nothing, ended},
        {"action_calendar", nothing, [](Shell& s) { return s.open_window<CalendarWindow>(); }},
        {"action_play_music", [](Shell& s) { write_music_list(s, 2); },
         [](Shell& s) { return s.player->started == QStringList{s.w.state.music_list.at(1)}; }},
        {"action_query_power", [](Shell& s) { s.w.state.relay_query_code = "43"; },
         [](Shell& s) { return s.sent == QStringList{"query"}; }},
        {"action_stop_timetable", [](Shell& s) { s.w.state.timetable_running = 1; },
         [](Shell& s) { return s.w.state.timetable_running == 0; }},
        {"action_start_timetable", nothing,
         [](Shell& s) { return s.w.state.timetable_running == 1 && s.w.window.时钟1->is_active(); }},
        {"action_override_monday", nothing, weekday(2)},
        {"action_override_tuesday", nothing, weekday(3)},
        {"action_override_wednesday", nothing, weekday(4)},
        {"action_override_thursday", nothing, weekday(5)},
        {"action_override_friday", nothing, weekday(6)},
        {"action_override_saturday", nothing, weekday(7)},
        {"action_override_sunday", nothing, weekday(1)},
        {"action_settings", nothing, [](Shell& s) { return s.open_window<SettingsWindow>(); }},
        {"action_help", write_help, help_opened},
        {"action_tray_help", write_help, help_opened},
        {"action_wiring_diagram", nothing,
         [](Shell& s) { return s.open_window<WiringDiagramWindow>(); }},
        {"action_about", nothing, [](Shell& s) { return s.open_window<AboutWindow>(); }},
        {"action_tray_about", nothing, [](Shell& s) { return s.open_window<AboutWindow>(); }},
    };
    for (const MenuCase& menu : cases) {
        SCOPED_TRACE(menu.item);
        Shell shell;
        menu.before(shell);
        QAction* action = item(shell, menu.item);
        ASSERT_TRUE(action);
        EXPECT_FALSE(menu.reached(shell));
        action->trigger();
        EXPECT_TRUE(menu.reached(shell));
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != &shell.w.window && window->isVisible()) window->close();
    }
}

// "重置系统" runs whatever reload the window was given.
TEST(Shell, ReloadItemRunsTheReload) {
    Shell shell;
    int reloads = 0;
    shell.w.window.set_reload_hook([&reloads] { ++reloads; });
    item(shell, "action_reload")->trigger();
    EXPECT_EQ(reloads, 1);
}

// "网络校时" sets the clock from the time page and shows nothing.
TEST(Shell, ClockSyncItemSetsTheClock) {
    Shell shell;
    TimePage page{shell.w.scheduler};
    page.head = QByteArray("HTTP/1.1 200 OK\r\nDate: Mon, 02 Mar 2026 00:00:05 GMT\r\n");
    shell.w.services.install.time_page_host = page.host();
    auto setter = std::make_unique<RecordingClockSetter>();
    RecordingClockSetter& clock_setter = *setter;
    shell.w.services.clock_setter = std::move(setter);

    item(shell, "action_sync_clock")->trigger();
    ASSERT_TRUE(wait_for([&] { return !clock_setter.set_to.isEmpty(); }));
    EXPECT_EQ(clock_setter.set_to[0], QDateTime(QDate(2026, 3, 2), QTime(8, 0, 5)));
    EXPECT_TRUE(shell.warnings.isEmpty());
}

// The close button hides the window; the timetable rings on behind it.
TEST(Shell, ClosingHidesAndTheBellsKeepRinging) {
    Shell shell;
    TestWindow& w = shell.w;
    w.base.write("铃声/上课铃.mp3", "x");
    set_timetable(w.window, {{"08:01:00", "上课铃"}});
    w.state.timetable_running = 1;
    w.window.show();
    w.window.时钟1->start();

    EXPECT_FALSE(w.window.close());
    EXPECT_FALSE(w.window.isVisible());
    w.scheduler.advance(61'000);
    EXPECT_EQ(shell.player->started, QStringList{w.base.file("铃声/上课铃.mp3")});
    EXPECT_EQ(w.state.last_rung_row, 1);
}

// A click on the tray icon shows the window with the grid on the row rung last;
// a row the grid does not have leaves the cursor where it was; the menu request
// only pops the menu up.
TEST(Shell, TrayIconRestoresOnTheRowRungLast) {
    struct Case {
        QSystemTrayIcon::ActivationReason reason;
        int last_rung_row;
        bool shown;
        int cursor_row;
    };
    const Case cases[] = {
        {QSystemTrayIcon::Trigger, 5, true, 5},     {QSystemTrayIcon::Trigger, 1, true, 1},
        {QSystemTrayIcon::DoubleClick, 5, true, 5}, {QSystemTrayIcon::MiddleClick, 5, true, 5},
        {QSystemTrayIcon::Trigger, 9, true, 3},     {QSystemTrayIcon::Trigger, -1, true, 3},
        {QSystemTrayIcon::Context, 5, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("reason %1, row %2").arg(c.reason).arg(c.last_rung_row).toStdString());
        Shell shell;
        MainWindow& window = shell.w.window;
        set_timetable(window, {{"08:00:00", "一"}, {"08:10:00", "二"}, {"08:20:00", "三"},
                               {"08:30:00", "四"}, {"08:40:00", "五"}});
        window.ui.高级表格1->move_cursor(3, 0);
        shell.w.state.last_rung_row = c.last_rung_row;
        window.show();
        window.close();

        Q_EMIT window.托盘图标1->activated(c.reason);
        EXPECT_EQ(window.isVisible(), c.shown);
        EXPECT_EQ(window.ui.高级表格1->cursor_row(), c.cursor_row);
    }
}

// Exit writes the playing track into the list's index line and ends with 0; no
// relay code goes out and the player is not stopped.
TEST(Shell, ExitKeepsTheTrackAndLeavesTheAmplifierAlone) {
    for (const char* name : {"action_exit", "action_tray_exit"}) {
        SCOPED_TRACE(name);
        Shell shell;
        write_music_list(shell, 12);
        shell.w.state.track_index = 12;
        shell.player->set_url(shell.w.state.music_list.at(12));
        shell.player->play();
        shell.player->calls.clear();

        item(shell, name)->trigger();
        EXPECT_TRUE(shell.w.base.read("list.emp").startsWith("00012\r\n" +
                                                             shell.w.base.file("音乐/1.mp3").toUtf8()));
        EXPECT_TRUE(shell.w.services.program_exit.ending());
        EXPECT_EQ(shell.w.services.program_exit.exit_code(), 0);
        EXPECT_TRUE(shell.sent.isEmpty());
        EXPECT_TRUE(shell.player->calls.isEmpty());
    }
}

// A missing list file is not made at exit, and the program still ends.
TEST(Shell, ExitWithoutTheListFileEndsAllTheSame) {
    Shell shell;
    shell.w.state.music_list_file = "list.emp";
    shell.w.state.track_index = 3;
    item(shell, "action_exit")->trigger();
    EXPECT_FALSE(QFile::exists(shell.w.base.file("list.emp")));
    EXPECT_TRUE(shell.w.services.program_exit.ending());
}

// The help file goes to the launcher as one argument, blanks and all; a missing
// one says where it is expected and launches nothing.
TEST(Shell, HelpOpensTheFileOfTheBaseFolderAsOneArgument) {
    Shell shell;
    const QString base = shell.w.base.file("学校 铃声 $(x);y");
    shell.w.state.base_dir = base;

    item(shell, "action_help")->trigger();
    EXPECT_TRUE(shell.launched.isEmpty());
    ASSERT_EQ(shell.warnings.size(), 1);
    EXPECT_TRUE(shell.warnings[0].contains(base + "/澄川铃声系统.chm"));

    shell.w.base.write("学校 铃声 $(x);y/澄川铃声系统.chm", "help");
    item(shell, "action_help")->trigger();
    EXPECT_EQ(shell.launched, (QStringList{"xdg-open", base + "/澄川铃声系统.chm"}));
    EXPECT_EQ(shell.warnings.size(), 1);
}

// The wiring diagram's two buttons open the installation's two pages.
TEST(Shell, WiringDiagramButtonsOpenTheShopAndDocumentsPages) {
    Shell shell;
    shell.w.services.install.shop_page_address = "https://shop.example.org/relay?a=1&b=2";
    shell.w.services.install.documents_page_address = "https://docs.example.org/wiring";
    WiringDiagramWindow* window = open_wiring_diagram_window(shell.w.window);

    window->ui.按钮1->click();
    EXPECT_EQ(shell.launched, (QStringList{"xdg-open", "https://shop.example.org/relay?a=1&b=2"}));
    shell.launched.clear();
    window->ui.按钮2->click();
    EXPECT_EQ(shell.launched, (QStringList{"xdg-open", "https://docs.example.org/wiring"}));
    EXPECT_EQ(window->ui.按钮2->text(), "资料下载");
    window->close();
}

// The three small windows: their sizes, no caption, modal, gone once closed.
TEST(Shell, SmallWindowsAreModalAndGoneOnceClosed) {
    Shell shell;
    MainWindow& main = shell.w.window;
    const std::pair<std::function<QDialog*()>, QSize> windows[] = {
        {[&main] { return open_about_window(main); }, QSize(399, 294)},
        {[&main] { return open_calendar_window(main); }, QSize(372, 284)},
        {[&main] { return open_wiring_diagram_window(main); }, QSize(703, 486)},
    };
    for (const auto& [open, size] : windows) {
        QPointer<QDialog> window = open();
        SCOPED_TRACE(window->metaObject()->className());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->size(), size);
        EXPECT_TRUE(window->windowTitle().isEmpty());
        EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
}

// The calendar opens on today as the program's clock has it.
TEST(Shell, CalendarShowsTodaysLunarMonth) {
    Shell shell;
    shell.w.clock.set(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
    CalendarWindow* window = open_calendar_window(shell.w.window);
    auto* view = window->findChild<LunarMonthView*>("农历月历1");
    ASSERT_TRUE(view);
    EXPECT_EQ(view->size(), QSize(365, 262));
    EXPECT_EQ(view->selectedDate(), QDate(2024, 2, 10));
    window->close();
}

}  // namespace
