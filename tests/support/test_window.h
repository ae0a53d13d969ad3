#pragma once

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"

// A main window over a fresh state whose base_dir is a temporary folder, with
// simulated time starting at `start`.
struct TestWindow {
    explicit TestWindow(const QDateTime& start = QDateTime(QDate(2026, 3, 2), QTime(8, 0)));

    TempDir base;
    ProgramState state;
    SimulatedClock clock;
    SimulatedScheduler scheduler{clock};
    PlatformServices services{clock, scheduler};
    MainWindow window{state, services};
};
