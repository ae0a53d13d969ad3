#include "program/shell.h"

#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "sound/music_list_file.h"

#include <QSystemTrayIcon>

void exit_program(MainWindow& window) {
    write_index_line(window);
    window.services().program_exit.end(0);
}

void tray_icon_activated(MainWindow& window) {
    window.ui.高级表格1->move_cursor(window.state().last_rung_row, 0);
    window.show();
}

void wire_shell(MainWindow& window) {
    auto on = [&window](QAction* action, void (*handler)(MainWindow&)) {
        QObject::connect(action, &QAction::triggered, &window, [&window, handler] { handler(window); });
    };
    on(window.ui.action_exit, exit_program);
    on(window.findChild<QAction*>(QStringLiteral("action_tray_exit")), exit_program);
    QObject::connect(window.托盘图标1, &QSystemTrayIcon::activated, &window,
                     [&window](QSystemTrayIcon::ActivationReason reason) {
                         if (reason != QSystemTrayIcon::Context) tray_icon_activated(window);
                     });
}
