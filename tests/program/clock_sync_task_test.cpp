// The wired program: the system task "网络校对时间" reaches the web clock sync
// of the network layer, and the seconds the clock it set skipped still run.
#include <gtest/gtest.h>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/second_ticker.h"
#include "platform/system_serial_port.h"
#include "program/main_window_wiring.h"
#include "support/scripted_media_player.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"
#include "support/time_page.h"
#include "support/wait_for.h"

namespace {

TEST(ClockSyncTask, SetsTheClockFromTheTimePage) {
    TempDir dir;
    SimulatedClock clock{QDateTime(QDate(2026, 3, 2), QTime(7, 59, 58, 500))};
    SimulatedScheduler scheduler{clock};
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    state->base_dir = dir.path();
    PlatformServices services{clock, scheduler};
    TimePage page{scheduler};
    page.head = QByteArray("HTTP/1.1 200 OK\r\nDate: Mon, 02 Mar 2026 00:00:05 GMT\r\n");
    services.install.time_page_host = page.host();
    auto setter = std::make_unique<RecordingClockSetter>(&clock);
    RecordingClockSetter& clock_setter = *setter;
    services.clock_setter = std::move(setter);

    MainWindow window{*state, services};
    window.set_player(std::make_unique<ScriptedMediaPlayer>());
    window.set_port(std::make_unique<SystemSerialPort>(dir.file("ttyS%1")));
    MainWindowWiring wiring(window);
    const QStringList events{"网络校对时间", "开功放"};
    const QStringList times{"08:00:00", "08:00:05"};
    for (int task = 0; task < 2; ++task) {
        state->task_events.append(events[task]);
        state->task_repeats.append("每天");
        state->task_dates.append("2026-03-01");
        state->task_times.append(times[task]);
        state->task_items.append("");
    }
    window.时钟2->start();
    scheduler.advance(2000);
    ASSERT_TRUE(wait_for([&] { return !clock_setter.set_to.isEmpty(); }));
    EXPECT_EQ(clock_setter.set_to, QList<QDateTime>{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 5))});
    EXPECT_EQ(state->amp_held_on, 0);
    // The ticker's next wake hands over the seconds up to 08:00:05.
    scheduler.advance(1000);
    EXPECT_EQ(state->amp_held_on, 1);
}

// 网络校时 while a sync waits for its answer, whether the menu's own or a task's,
// does nothing: one request goes out and the clock is set once, from it.
TEST(ClockSyncTask, OneSyncAtATimeForTheTaskAndTheMenu) {
    for (const bool task_first : {false, true}) {
        SCOPED_TRACE(task_first ? "task, then menu" : "menu twice");
        TempDir dir;
        SimulatedClock clock{QDateTime(QDate(2026, 3, 2), QTime(7, 59, 58, 500))};
        SimulatedScheduler scheduler{clock};
        std::unique_ptr<ProgramState> state = create_globals(nullptr);
        state->base_dir = dir.path();
        PlatformServices services{clock, scheduler};
        TimePage page{scheduler};
        page.head = QByteArray("HTTP/1.1 200 OK\r\nDate: Mon, 02 Mar 2026 00:00:05 GMT\r\n");
        page.delay_ms = 1500;
        services.install.time_page_host = page.host();
        auto setter = std::make_unique<RecordingClockSetter>(&clock);
        RecordingClockSetter& clock_setter = *setter;
        services.clock_setter = std::move(setter);

        MainWindow window{*state, services};
        window.set_player(std::make_unique<ScriptedMediaPlayer>());
        window.set_port(std::make_unique<SystemSerialPort>(dir.file("ttyS%1")));
        MainWindowWiring wiring(window);
        if (task_first) {
            state->task_events.append("网络校对时间");
            state->task_repeats.append("每天");
            state->task_dates.append("2026-03-01");
            state->task_times.append("08:00:00");
            state->task_items.append("");
            window.时钟2->start();
            scheduler.advance(1500);  // 08:00:00: the task's sync asks
        } else {
            scheduler.advance(1500);
            window.ui.action_sync_clock->trigger();
        }
        scheduler.advance(100);
        window.ui.action_sync_clock->trigger();
        ASSERT_TRUE(wait_for([&] { return !clock_setter.set_to.isEmpty(); }));
        wait_for([] { return false; }, 200);  // a second request would have come by now
        EXPECT_EQ(page.request.count("GET "), 1);
        // 1.6 s after asking, one whole second.
        EXPECT_EQ(clock_setter.set_to,
                  QList<QDateTime>{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 6))});
    }
}

}  // namespace
