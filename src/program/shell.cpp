/*
 * Connects the shell's menu and tray items to handlers that each take the main window, and
 * restores the window on tray icon activation. Exit, help and about can each be reached from both
 * the main menu and the tray menu 托盘.
 */
#include "program/shell.h"

#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "net/clock_sync.h"
#include "program/about_window.h"
#include "program/calendar_window.h"
#include "program/help.h"
#include "program/wiring_diagram_window.h"
#include "sound/music_list_file.h"

#include <QSystemTrayIcon>

#include <functional>

void exit_program(MainWindow& window) {
    // The index line is written before the program ends, so the current track is kept for the next
    // start.
    write_index_line(window);
    window.services().program_exit.end(0);
}

void tray_icon_activated(MainWindow& window) {
    window.ui.高级表格1->move_cursor(window.state().last_rung_row, 0);
    window.show();
}

void wire_shell(MainWindow& window, WebClockSync& clock_sync) {
    // Each connection uses the window as its context, so it is dropped when the window goes; the
    // handler is copied into the slot.
    auto on = [&window](QAction* action, std::function<void(MainWindow&)> handler) {
        QObject::connect(action, &QAction::triggered, &window,
                         [&window, handler] { handler(window); });
    };
    // Tray items are looked up by object name; a name that is not found gives null, and connect on
    // a null sender makes no connection.
    auto tray_item = [&window](const char* name) {
        return window.托盘->findChild<QAction*>(QLatin1String(name));
    };
    Ui::MainWindow& ui = window.ui;
    on(ui.action_exit, exit_program);
    on(tray_item("action_tray_exit"), exit_program);
    on(ui.action_calendar, open_calendar_window);
    on(ui.action_help, open_help);
    on(tray_item("action_tray_help"), open_help);
    on(ui.action_wiring_diagram, open_wiring_diagram_window);
    on(ui.action_about, open_about_window);
    on(tray_item("action_tray_about"), open_about_window);
    // The clock is set, or not, with nothing shown either way.
    on(ui.action_sync_clock, [&clock_sync](MainWindow&) { clock_sync.sync(); });

    // The menu request pops 托盘 up by itself; any other activation restores.
    QObject::connect(window.托盘图标1, &QSystemTrayIcon::activated, &window,
                     [&window](QSystemTrayIcon::ActivationReason reason) {
                         // A context request is skipped here because the tray shows 托盘 for it by
                         // itself.
                         if (reason != QSystemTrayIcon::Context) tray_icon_activated(window);
                     });
}
