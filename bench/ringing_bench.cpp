// One second of the ringing engine over a timetable of 10,000 rows: the ordinary
// tick, which finds no row due, and a tick that rings a row.

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "schedule/ringing_engine.h"
#include "schedule/ringing_session.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"
#include "support/scripted_media_player.h"
#include "support/simulated_time.h"
#include "support/timetable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int row_count = 10000;
const QDateTime first_row(QDate(2026, 9, 1), QTime(6, 0));

// Rows 5 s apart from 06:00 on, school days only, alternating bells and words.
QList<TimetableRow> timetable() {
    QList<TimetableRow> rows;
    for (int i = 0; i < row_count; ++i) {
        rows.append({first_row.addSecs(5 * i).time().toString(QStringLiteral("HH:mm:ss")),
                     i % 2 ? QStringLiteral("上课铃") : QStringLiteral("下课铃+放音乐"),
                     {2, 3, 4, 5, 6}});
    }
    return rows;
}

struct Installation {
    Installation() {
        window.set_player(std::make_unique<ScriptedMediaPlayer>());
        state->amp_lead_seconds = 5;
        set_timetable(window, timetable());
    }
    SimulatedClock clock{first_row};
    SimulatedScheduler scheduler{clock};
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
    PlaybackSession playback{window};
    WeatherSession weather{window};
    RingingSession ringing{playback, weather};
};

void tick_without_a_row_due(benchmark::State& bench) {
    Installation installation;
    // Seconds from 03:00 to 05:00, well before the first row and its lead.
    std::vector<QDateTime> seconds;
    for (int second = 0; second < 7200; ++second)
        seconds.push_back(QDateTime(first_row.date(), QTime(3, 0)).addSecs(second));
    std::size_t next = 0;
    for (auto _ : bench) {
        ringing_tick(installation.ringing, seconds[next]);
        next = (next + 1) % seconds.size();
    }
    if (installation.state->last_rung_row != 0) bench.SkipWithError("a row rang");
}
BENCHMARK(tick_without_a_row_due)->Unit(benchmark::kMicrosecond);

// Ringing repaints every row of the main grid and starts the entry.
void tick_ringing_a_row(benchmark::State& bench) {
    Installation installation;
    int row = 0;
    for (auto _ : bench) {
        const QDateTime second = first_row.addSecs(5 * (row++ % row_count));
        ringing_tick(installation.ringing, second);
        bench.PauseTiming();
        installation.scheduler.advance(60000);  // lets the entry's waits run out
        bench.ResumeTiming();
    }
    if (installation.state->last_rung_row == 0) bench.SkipWithError("no row rang");
}
BENCHMARK(tick_ringing_a_row)->Unit(benchmark::kMicrosecond);

}  // namespace
