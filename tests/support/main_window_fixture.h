#pragma once

#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/program_state.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"

#include <memory>

// A main window on a simulated clock, with a temporary folder as base_dir.
struct MainWindowFixture {
    explicit MainWindowFixture(QDateTime start = QDateTime(QDate(2026, 9, 1), QTime(7, 59, 50)))
        : clock(std::move(start)), scheduler(clock) {
        state->base_dir = dir.path();
    }

    TempDir dir;
    SimulatedClock clock;
    SimulatedScheduler scheduler;
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
};
