// The timetable editor over 5,000 rows: opening it (creation, filling and the
// first paint), and 保存 after a change, from the click to the reloaded main grid
// (the table rewritten in one transaction, then the whole reload).

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "editor/timetable_editor_window.h"
#include "editor/timetable_grid.h"
#include "platform/database.h"
#include "platform/replace_table.h"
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

namespace {

// Times the timetable editor against a program started the way initialisation starts it, over
// row_count rows. Installation writes the bell files and the 铃声 table directly, configures
// services so that nothing waits on a dialog, the network, audio or a real serial port, and then
// runs main_window_created. loaded() must hold before any timing begins. Each benchmark stops its
// own QElapsedTimer around the measured span and reports that span as manual time, so opening the
// editor for a save, or deleting it afterwards, is not counted.
constexpr int row_count = 5000;
const QString password = QStringLiteral("1234567");

// Returns the port the server was given by the system; the server stops listening when it is
// destroyed on return, so nothing listens there afterwards.
quint16 closed_port() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// 5,000 rows 17 s apart over the day, in a shuffled order, over 50 bells.
QList<QStringList> timetable_rows() {
    QList<QStringList> rows;
    for (int i = 0; i < row_count; ++i) {
        const int k = (i * 1237) % row_count;
        QStringList row{QTime(0, 0).addSecs(k * 17).toString(QStringLiteral("HH:mm:ss")),
                        QStringLiteral("铃声%1").arg(i % 50)};
        // A day gets 是 unless (i + day) is a multiple of 3. For i = 0, days 0 to 6 give 否, 是, 是,
        // 否, 是, 是, 否.
        for (int day = 0; day < 7; ++day) row << ((i + day) % 3 ? QStringLiteral("是") : QStringLiteral("否"));
        rows << row;
    }
    return rows;
}

// An installation started the way the program starts, its reload the program's.
struct Installation {
    Installation() {
        // Empty files, one for each bell name used in the rows.
        for (int i = 0; i < 50; ++i) dir.write(QStringLiteral("铃声/铃声%1.mp3").arg(i), {});
        const QString file = dir.file(QStringLiteral("sys.mdb"));
        Database::create(file, password);
        // The table is filled before the window starts, so main_window_created loads all row_count
        // rows.
        Database database;
        database.open(file, password);
        replace_table(database, QStringLiteral("铃声"), timetable_grid::create_statement,
                      timetable_rows());
        database.close();

        services.install.database_password = password;
        // Both weather hosts point at a local port with no listener.
        const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed_port());
        services.install.weather_host = nowhere;
        services.install.weather_probe_host = nowhere;
        services.message_boxes.ok_cancel = [](QWidget*, const QString&) { return true; };
        window.set_player(std::make_unique<ScriptedMediaPlayer>());
        window.set_port(std::make_unique<SystemSerialPort>(QStringLiteral("/nonexistent/ttyQ%1")));
        // The reload hook captures this, so reloads go through reload_system with this
        // installation's weather session.
        window.set_reload_hook([this] { reload_system(window, weather); });
        // main_window_created runs with the temporary directory as the working directory, and the
        // previous one is restored afterwards. previous_dir is declared first, so it is captured
        // before anything else.
        QDir::setCurrent(dir.path());
        main_window_created(window, weather);
        QDir::setCurrent(previous_dir);
    }
    // The main grid must have exactly one row more than row_count, which is 5001 here.
    bool loaded() const {
        return !services.program_exit.ending() && state->timetable_row_count == row_count &&
               window.ui.高级表格1->row_count() == row_count + 1;
    }

    QString previous_dir = QDir::currentPath();
    TempDir dir;
    SimulatedClock clock{QDateTime(QDate(2026, 9, 1), QTime(7, 0))};
    SimulatedScheduler scheduler{clock};
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
    WeatherSession weather{window};
};

void open_editor_on_5000_rows(benchmark::State& bench) {
    Installation installation;
    if (!installation.loaded()) {
        bench.SkipWithError("the installation did not load");
        return;
    }
    for (auto _ : bench) {
        QElapsedTimer elapsed;
        elapsed.start();
        TimetableEditorWindow* editor = open_timetable_editor(installation.window);
        QApplication::processEvents();  // shown and painted
        bench.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);
        delete editor;
    }
}
BENCHMARK(open_editor_on_5000_rows)->UseManualTime()->Unit(benchmark::kMillisecond);

void save_5000_rows_and_reload(benchmark::State& bench) {
    Installation installation;
    if (!installation.loaded()) {
        bench.SkipWithError("the installation did not load");
        return;
    }
    for (auto _ : bench) {
        TimetableEditorWindow* editor = open_timetable_editor(installation.window);
        QApplication::processEvents();
        // No cell is edited, so the flag is set by hand before the click.
        installation.state->timetable_modified = 1;

        QElapsedTimer elapsed;
        elapsed.start();
        // Timing stops as soon as click returns, so only the save and reload done within the click
        // are measured.
        editor->ui.异形框4->click();
        bench.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);

        // Pending deferred deletions run outside the timed span, before the grid is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A failed reload stops the remaining iterations.
        if (!installation.loaded()) {
            bench.SkipWithError("the reload lost rows");
            break;
        }
    }
}
BENCHMARK(save_5000_rows_and_reload)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
