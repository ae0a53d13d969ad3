#pragma once

#include "core/database_loading.h"

class Database;
class MainWindow;
class WeatherSession;

// While another program holds sys.mdb locked, a start-up or reload waits for it
// (database_retry_ms, database_wait_ms). One load waits at a time: a reload asked
// for meanwhile is that load.

// The creation handler of the main window: the start-up skin, base_dir from the
// current directory, then the whole initialisation, once sys.mdb can be read,
// and, unless that ends the program, the removal of the temporaries that killed
// writes left behind. Still locked after the wait, the initialisation finds the
// timetable unusable.
void main_window_created(MainWindow& window, WeatherSession& weather);

// Brings the whole configuration into the program state and onto the main
// window, the tables from `connection`, opened for the load. It may end the
// program (a second copy, an unusable timetable); then no later step runs.
void initialise_system(MainWindow& window, WeatherSession& weather, Database& connection);

// Stops the timetable timer, clears the main grid and initialises again, once
// sys.mdb can be read. Still locked after the wait, nothing is reloaded: the
// timetable goes on as it was, and a message says so.
void reload_system(MainWindow& window, WeatherSession& weather);
