/*
 * Switches the timetable on or off through one helper that stores the state in the settings, sets
 * timetable_running, starts or stops 时钟1 and colours the lamp 打铃状态.
 */
#include "schedule/timetable_run_state.h"

#include "core/main_window.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/second_ticker.h"
#include "platform/windows_colour.h"

namespace {

// Calling it with the state already in force writes the same values again.
void set_run_state(MainWindow& window, bool running) {
    write_setting(window.state().base_dir, week_keys::timetable_state,
                  running ? QStringLiteral("1") : QStringLiteral("0"));
    window.state().timetable_running = running ? 1 : 0;
    // Starting a running ticker keeps its rhythm: no second is skipped or repeated.
    if (running)
        window.时钟1->start();
    else
        window.时钟1->stop();
    window.ui.打铃状态->set_colour(running ? windows_colour::green : windows_colour::black);
}

}  // namespace

void start_timetable(MainWindow& window) { set_run_state(window, true); }

void stop_timetable(MainWindow& window) { set_run_state(window, false); }
