// One text cell of 50,000,000 characters: the start-up over a timetable whose
// 时间 cell holds them (the creation handler with the whole initialisation, then
// the main window shown and painted), and the import of a grid file holding
// such a cell into the timetable editor (from the click on 导入 to the painted
// editor). Each reports its time and the process's peak resident memory so far.

#include "core/grid_file.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "editor/timetable_editor_window.h"
#include "editor/timetable_grid.h"
#include "platform/database.h"
#include "platform/system_serial_port.h"
#include "program/initialisation.h"
#include "sound/weather_session.h"
#include "support/scripted_media_player.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>

#include <sys/resource.h>

namespace {

const QString password = QStringLiteral("1234567");
constexpr qsizetype outsized = 50 * 1000 * 1000;

// A time of day, then blanks: read whole, it would still be 08:00:00.
QString outsized_time() { return QStringLiteral("08:00:00") + QString(outsized - 8, u' '); }

quint16 closed_port() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

double peak_resident_megabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// A small installation whose timetable holds 20 rows and, when asked, one row
// whose 时间 is outsized.
struct Installation {
    explicit Installation(bool with_outsized_time) {
        for (int i = 0; i < 5; ++i) dir.write(QStringLiteral("铃声/铃声%1.mp3").arg(i), {});
        const QString file = dir.file(QStringLiteral("sys.mdb"));
        Database::create(file, password);
        Database database;
        database.open(file, password);
        database.execute(timetable_grid::create_statement);
        const QString insert =
            QStringLiteral("INSERT INTO 铃声 VALUES(?,?,'是','是','是','是','是','否','否')");
        for (int i = 0; i < 20; ++i)
            database.execute(insert,
                             {QTime(7, 0).addSecs(i * 1800).toString(QStringLiteral("HH:mm:ss")),
                              QStringLiteral("铃声%1").arg(i % 5)});
        if (with_outsized_time)
            database.execute(insert, {outsized_time(), QStringLiteral("铃声0")});
        database.close();

        services.install.database_password = password;
        const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed_port());
        services.install.weather_host = nowhere;
        services.install.weather_probe_host = nowhere;
        services.message_boxes.warning = [this](QWidget*, const QString&) { warned = true; };
        window.set_player(std::make_unique<ScriptedMediaPlayer>());
        window.set_port(std::make_unique<SystemSerialPort>(QStringLiteral("/nonexistent/ttyQ%1")));
    }

    // The creation handler, then the window on the screen, painted.
    void start() {
        const QString previous_dir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        main_window_created(window, weather);
        QDir::setCurrent(previous_dir);
        window.show();
        QApplication::processEvents();
        window.grab();
    }

    bool loaded(int rows) const {
        return !warned && !services.program_exit.ending() && state->timetable_row_count == rows;
    }

    TempDir dir;
    SimulatedClock clock{QDateTime(QDate(2026, 9, 1), QTime(7, 0))};
    SimulatedScheduler scheduler{clock};
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
    WeatherSession weather{window};
    bool warned = false;
};

void start_up_with_a_50_mb_time_cell(benchmark::State& bench) {
    for (auto _ : bench) {
        bench.PauseTiming();
        auto installation = std::make_unique<Installation>(true);
        bench.ResumeTiming();

        QElapsedTimer elapsed;
        elapsed.start();
        installation->start();
        bench.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);

        if (!installation->loaded(21)) {
            bench.SkipWithError("the installation did not load whole");
            break;
        }
        release_globals(*installation->state);
    }
    bench.counters["peak_rss_MB"] = peak_resident_megabytes();
}
BENCHMARK(start_up_with_a_50_mb_time_cell)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

void import_of_a_50_mb_time_cell(benchmark::State& bench) {
    Installation installation(false);
    installation.start();
    if (!installation.loaded(20)) {
        bench.SkipWithError("the installation did not load");
        return;
    }
    // The editor's own backup, with the outsized time in its first data row.
    TimetableEditorWindow* editor = open_timetable_editor(installation.window);
    const QString backup = installation.dir.file(QStringLiteral("备份.ZXB"));
    editor->ui.高级表格1->save_to_file(backup);
    delete editor;
    std::optional<GridSnapshot> grid = grid_file::load(backup);
    grid->cells[timetable_grid::column_count].text = outsized_time();
    grid_file::save(backup, *grid);
    installation.services.file_dialogs.open = [&backup](QWidget*, const FileDialogRequest&) {
        return backup;
    };

    for (auto _ : bench) {
        editor = open_timetable_editor(installation.window);
        QApplication::processEvents();

        QElapsedTimer elapsed;
        elapsed.start();
        editor->ui.异形框6->click();
        QApplication::processEvents();
        editor->grab();
        bench.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);

        const bool imported =
            editor->ui.高级表格1->text(1, 0).startsWith(QStringLiteral("08:00:00"));
        delete editor;
        if (!imported) {
            bench.SkipWithError("the file was not imported");
            break;
        }
    }
    bench.counters["peak_rss_MB"] = peak_resident_megabytes();
}
BENCHMARK(import_of_a_50_mb_time_cell)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
