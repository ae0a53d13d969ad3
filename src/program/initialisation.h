#pragma once

#include "core/database_loading.h"
#include "program/installation_reading.h"

class MainWindow;
class WeatherSession;

// While another program holds sys.mdb locked, a start-up or reload waits for it
// (database_retry_ms, database_wait_ms). A reload asked for while the start-up
// waits is that load.

// Reloads fold: one runs, at most one more waits for it, and at most one starts
// in any reload_interval_ms.
constexpr int reload_interval_ms = 1000;

// The creation handler of the main window: the start-up skin, base_dir from the
// current directory, then the whole initialisation, once sys.mdb can be read,
// and, unless that ends the program, the removal of the temporaries that killed
// writes left behind. Still locked after the wait, the timetable cannot be used,
// and the message says the file was taken.
void main_window_created(MainWindow& window, WeatherSession& weather);

// Brings the whole configuration into the program state and onto the main
// window: week.ini and the music lists as they are now, the rest from
// `reading`, read for the load. It may end the program (a second copy, an
// unusable timetable); then no later step runs.
void initialise_system(MainWindow& window, WeatherSession& weather, InstallationReading& reading);

// Reads sys.mdb, the process list and the bell folder on a worker thread, once
// sys.mdb can be read; then, on the GUI thread, stops the timetable timer,
// clears the main grid and initialises again from what was read. The old
// timetable rings on meanwhile. Still locked after the wait, nothing is
// reloaded: the timetable goes on as it was, and a message says so.
void reload_system(MainWindow& window, WeatherSession& weather);
