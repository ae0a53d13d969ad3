#include "program/main_window_wiring.h"

#include "core/main_window.h"
#include "editor/timetable_editor_window.h"
#include "net/clock_sync.h"
#include "program/initialisation.h"
#include "program/shell.h"
#include "schedule/clock_tick.h"
#include "schedule/ringing_engine.h"
#include "schedule/run_state_menu.h"
#include "sound/music_list_window.h"
#include "sound/music_list_wiring.h"
#include "sound/relay.h"
#include "sound/settings_window.h"
#include "sound/transport_wiring.h"
#include "sound/weather.h"

void wire_main_window(MainWindow& window) {
    wire_transport(window);
    wire_music_list(window);
    wire_music_list_window(window);
    wire_relay(window);
    wire_settings_menu(window);
    wire_weather(window);
    wire_run_state(window);
    wire_ringing_engine(window);
    wire_clock_tick(window, [&window] { return sync_clock(window.services()); });
    wire_shell(window);
    wire_timetable_editor(window);
    window.set_reload_hook([&window] { reload_system(window); });
    QObject::connect(window.ui.action_reload, &QAction::triggered, &window, &MainWindow::reload);
}
