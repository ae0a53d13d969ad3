#include "app/main_window_wiring.h"

#include "app/initialisation.h"
#include "app/main_window.h"
#include "app/shell.h"
#include "schedule/ringing_engine.h"
#include "schedule/run_state_menu.h"
#include "sound/music_list_wiring.h"
#include "sound/relay.h"
#include "sound/transport_wiring.h"
#include "sound/weather.h"

void wire_main_window(MainWindow& window) {
    wire_transport(window);
    wire_music_list(window);
    wire_relay(window);
    wire_weather(window);
    wire_run_state(window);
    wire_ringing_engine(window);
    wire_shell(window);
    QObject::connect(window.ui.action_reload, &QAction::triggered, &window,
                     [&window] { reload_system(window); });
}
