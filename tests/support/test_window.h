#pragma once

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/clock.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"

class ScriptedMediaPlayer;

// A main window over a fresh state whose base_dir is a temporary folder, with
// simulated time starting at `start`. The remote-control servers' thread has
// a scheduler of its own on the same clock, advanced from that thread.
struct TestWindow {
    explicit TestWindow(const QDateTime& start = QDateTime(QDate(2026, 3, 2), QTime(8, 0)));

    TempDir base;
    ProgramState state;
    SimulatedClock clock;
    SimulatedScheduler scheduler{clock};
    SimulatedScheduler network_scheduler{clock, SimulatedScheduler::Time::follows_clock};
    PlatformServices services{clock, scheduler};
    MainWindow window{state, services};
};

// A main window over a fresh state on the wall clock and Qt's own timers, for
// tests that wait on real media.
struct RealTimeWindow {
    SystemClock clock;
    QtScheduler scheduler;
    ProgramState state;
    PlatformServices services{clock, scheduler};
    MainWindow window{state, services};
};

// Gives the window a scripted player as 播放器1; the window owns it.
ScriptedMediaPlayer* install_scripted_player(MainWindow& window);
