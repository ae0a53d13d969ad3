// Loading and rewriting a timetable of 5,000 rows, the way the initialisation and
// the timetable editor do it (opening with the password check included).

#include "core/database_loading.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "core/rewrite_table.h"
#include "platform/database.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>


namespace {

// Benchmarks three steps against a timetable database built once per benchmark by Installation.
// The constructor makes a MainWindow over fresh program state and services, creates sys.mdb with
// the password, then fills the 铃声 table with rewrite_table. The load benchmark reads the system
// tables and applies them to the window, the rewrite benchmark writes the same rows again, and
// open_and_close times a bare open of the same file.
const QString password = QStringLiteral("1234567");
const QString create_timetable = QStringLiteral(
    "CREATE TABLE 铃声(时间 datetime,铃声 varchar,周一 varchar,周二 varchar,周三 varchar,"
    "周四 varchar,周五 varchar,周六 varchar,周日 varchar)");

// 5,000 rows 17 s apart over the day, in a shuffled order.
QList<QStringList> timetable_rows() {
    QList<QStringList> rows;
    for (int i = 0; i < 5000; ++i) {
        // 1237 shares no factor with 5000, so k takes each value from 0 to 4999 exactly once: i=1
        // gives 1237, i=5 gives 6185 % 5000 = 1185. The largest offset, 4999 × 17 = 84983 s, is
        // 23:36:23, so every time falls within one day.
        const int k = (i * 1237) % 5000;
        const QString time = QTime(0, 0).addSecs(k * 17).toString(QStringLiteral("H:mm:ss"));
        rows << QStringList{time, QStringLiteral("上课铃"), QStringLiteral("是"), QStringLiteral("是"),
                            QStringLiteral("是"), QStringLiteral("是"), QStringLiteral("是"),
                            QStringLiteral("否"), QStringLiteral("否")};
    }
    return rows;
}

// Members are initialised in declaration order before the constructor body runs, so rows is
// already filled when rewrite_table uses it, and services gets clock and scheduler after they
// exist.
struct Installation {
    Installation() {
        services.install.database_password = password;
        // Replaces the warning callback with one that does nothing.
        services.message_boxes.warning = [](QWidget*, const QString&) {};
        state->base_dir = dir.path();
        window = std::make_unique<MainWindow>(*state, services);
        Database::create(dir.file(QStringLiteral("sys.mdb")), password);
        rewrite_table(*window, nullptr, QStringLiteral("铃声"), create_timetable, rows);
    }
    TempDir dir;
    SimulatedClock clock{QDateTime(QDate(2026, 9, 1), QTime(7, 0))};
    SimulatedScheduler scheduler{clock};
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    std::unique_ptr<MainWindow> window;
    QList<QStringList> rows = timetable_rows();
};

void load_5000_rows(benchmark::State& bench) {
    Installation installation;
    for (auto _ : bench) {
        MainWindow& window = *installation.window;
        SystemTables tables = read_system_tables(system_database_path(window),
                                                 window.services().install.database_password);
        apply_system_tasks(window, tables);
        apply_radio_stations(window, tables);
        apply_timetable(window, tables);
    }
    // Only the count left by the last apply_timetable call is checked, after timing has ended.
    if (installation.state->timetable_row_count != 5000) bench.SkipWithError("rows missing");
}
BENCHMARK(load_5000_rows)->Unit(benchmark::kMillisecond);

void rewrite_5000_rows(benchmark::State& bench) {
    Installation installation;
    for (auto _ : bench) {
        QCoro::Task<TableReplacement> save = rewrite_table(
            *installation.window, nullptr, QStringLiteral("铃声"), create_timetable, installation.rows);
        // The task must be finished by the time rewrite_table returns; a task that is not ready,
        // or one whose result converts to false, ends the run with an error.
        if (!save.isReady() || !QCoro::waitFor(save)) {
            bench.SkipWithError("rewrite failed");
        }
    }
}
BENCHMARK(rewrite_5000_rows)->Unit(benchmark::kMillisecond);

// The share of both that is the password check.
void open_and_close(benchmark::State& bench) {
    Installation installation;
    const QString path = installation.dir.file(QStringLiteral("sys.mdb"));
    for (auto _ : bench) {
        // A new Database each iteration, destroyed at the end of it, so every open starts from
        // scratch.
        Database connection;
        // Keeps the result of open in use so the call cannot be optimised away.
        benchmark::DoNotOptimize(connection.open(path, password));
    }
}
BENCHMARK(open_and_close)->Unit(benchmark::kMillisecond);

}  // namespace
