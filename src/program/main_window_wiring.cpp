/*
 * Builds the window's four sessions, each from those made before it, then connects every
 * subsystem's controls, timers and menus to them. The destructor clears both timers' handlers and
 * the reload hook, so nothing left in the window calls into sessions that are being destroyed.
 */
#include "program/main_window_wiring.h"

#include "core/main_window.h"
#include "editor/timetable_editor_window.h"
#include "net/clock_sync.h"
#include "platform/second_ticker.h"
#include "program/initialisation.h"
#include "program/shell.h"
#include "schedule/audition.h"
#include "schedule/clock_tick.h"
#include "schedule/ringing_engine.h"
#include "schedule/run_state_menu.h"
#include "schedule/system_tasks_window.h"
#include "sound/music_list_window.h"
#include "sound/music_list_wiring.h"
#include "sound/relay.h"
#include "sound/request_wiring.h"
#include "sound/settings_window.h"
#include "sound/speech_window.h"
#include "sound/transport_wiring.h"
#include "sound/weather.h"

// The initialisers run in the header's declaration order, which makes playback and weather before
// the ringing and remote sessions that take them by reference.
MainWindowWiring::MainWindowWiring(MainWindow& window, const RemotePorts& remote_ports)
    : playback(window), weather(window), ringing(playback, weather),
      remote(playback, weather, remote_ports) {
    wire_transport(playback);
    wire_music_list(playback);
    wire_requests(playback);
    wire_music_list_window(playback, weather);
    wire_relay(window);
    wire_settings_menu(playback, weather);
    wire_weather(weather);
    wire_run_state(window);
    wire_ringing_engine(ringing);
    wire_audition(ringing);
    // The task "网络校对时间" and the menu item 网络校时 share one sync, so that
    // only one runs at a time.
    auto* clock_sync = new WebClockSync(window.services(), &window);
    // The clock tick gets the sync as a call, so a scheduled sync goes through the same
    // WebClockSync as the menu item.
    wire_clock_tick(playback, weather, [clock_sync] { return clock_sync->sync(); });
    wire_shell(window, *clock_sync);
    wire_timetable_editor(window);
    wire_speech_window(weather);
    wire_system_tasks_window(window);
    // The hook captures this, so it must be cleared before the wiring goes, which the destructor
    // does.
    window.set_reload_hook([&window, this] { reload_system(window, weather); });
    QObject::connect(window.ui.action_reload, &QAction::triggered, &window, &MainWindow::reload);
}

MainWindowWiring::~MainWindowWiring() {
    MainWindow& window = playback.window();
    window.时钟1->set_handler({});
    window.时钟2->set_handler({});
    window.set_reload_hook({});
}
