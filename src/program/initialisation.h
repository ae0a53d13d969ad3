#pragma once

class MainWindow;
class WeatherSession;

// The creation handler of the main window: the start-up skin, base_dir from the
// current directory, then the whole initialisation, and, unless that ends the
// program, the removal of the temporaries that killed writes left behind.
void main_window_created(MainWindow& window, WeatherSession& weather);

// Brings the whole configuration into the program state and onto the main
// window. It may end the program (a second copy, an unusable timetable); then
// no later step runs.
void initialise_system(MainWindow& window, WeatherSession& weather);

// Stops the timetable timer, clears the main grid and initialises again.
void reload_system(MainWindow& window, WeatherSession& weather);
