#pragma once

#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/program_state.h"
#include "support/simulated_time.h"

// A main window on simulated time, for the tests of playback.
struct SoundWindow {
    SimulatedClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0))};
    SimulatedScheduler scheduler{clock};
    ProgramState state;
    PlatformServices services{clock, scheduler};
    MainWindow window{state, services};
};
