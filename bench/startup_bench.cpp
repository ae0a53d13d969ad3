// Start-up of a large installation: the creation handler of the main window with
// the whole initialisation, over 5,000 timetable rows, 200 tasks and 500 bells.
// The weather fetch goes to a closed local port, so it is only started.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QTcpServer>
#include <QThread>

#include <algorithm>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/database_script.h"
#include "platform/system_serial_port.h"
#include "platform/text.h"
#include "program/initialisation.h"
#include "sound/weather_session.h"
#include "support/recording_port.h"
#include "support/scripted_media_player.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"

namespace {

const QString password = QStringLiteral("1234567");

QString day_flags(int i) {
    QString flags;
    for (int day = 0; day < 7; ++day)
        flags += (i + day) % 3 ? QStringLiteral(",'是'") : QStringLiteral(",'否'");
    return flags;
}

QString database_script(int rows) {
    QString script = QStringLiteral(
        "CREATE TABLE 铃声(时间 datetime,铃声 varchar,周一 varchar,周二 varchar,周三 varchar,"
        "周四 varchar,周五 varchar,周六 varchar,周日 varchar);"
        "CREATE TABLE 系统任务(事件 varchar,重复 varchar,日期 datetime,时间 time,项目 varchar);"
        "CREATE TABLE 电台(电台 varchar,地址 varchar);");
    // Rows spread evenly over the day, stored in a shuffled order.
    for (int i = 0; i < rows; ++i) {
        const int k = (i * 1237) % rows;
        const QString time =
            QTime(0, 0).addSecs(k * (86400 / rows)).toString(QStringLiteral("HH:mm:ss"));
        script += QStringLiteral("INSERT INTO 铃声 VALUES('%1','铃声%2'%3);")
                      .arg(time)
                      .arg(i % 500)
                      .arg(day_flags(i));
    }
    for (int i = 0; i < 200; ++i) {
        script += QStringLiteral(
                      "INSERT INTO 系统任务 VALUES('切换电台','每天','2026-09-01','%1','电台%2');")
                      .arg(QTime(6, 0).addSecs(i * 60).toString(QStringLiteral("HH:mm:ss")))
                      .arg(i % 10);
    }
    for (int i = 0; i < 10; ++i)
        script +=
            QStringLiteral("INSERT INTO 电台 VALUES('电台%1','http://127.0.0.1:9/%1.mp3');").arg(i);
    return script;
}

quint16 closed_port() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

struct Installation {
    explicit Installation(int rows = 5000) {
        QString settings = QStringLiteral(
            "[week]\r\nlistfile=list.emp\r\n波特率=9600\r\nport=1\r\nskin=3\r\n标题=铃声系统\r\n"
            "随机=否\r\n电源开提前时间=5\r\ngua=600\r\n电台索引=1\r\n天气预报城市=北京\r\n打铃状态="
            "1\r\n");
        dir.write(QStringLiteral("week.ini"), text::to_gbk(settings));
        QByteArray list = "00001\r\n";
        for (int i = 0; i < 200; ++i)
            list += text::to_gbk(QStringLiteral("/音乐/%1.mp3\r\n").arg(i));
        dir.write(QStringLiteral("list.emp"), list);
        for (int i = 0; i < 20; ++i) dir.write(QStringLiteral("列表%1.emp").arg(i), "00001\r\n");
        for (int i = 0; i < 500; ++i) dir.write(QStringLiteral("铃声/铃声%1.mp3").arg(i), {});
        ok = create_database_from_script(dir.file(QStringLiteral("sys.mdb")), password,
                                         database_script(rows), error);
    }
    TempDir dir;
    bool ok = false;
    QString error;
};

// The installation's password; the weather at `nowhere`, so that nothing waits for the
// network; a warning noted in `warned` instead of shown.
void open_installation_offline(PlatformServices& services, const QString& nowhere, bool& warned) {
    services.install.database_password = password;
    services.install.weather_host = nowhere;
    services.install.weather_probe_host = nowhere;
    services.message_boxes.warning = [&warned](QWidget*, const QString&) { warned = true; };
}

void main_window_created_large(benchmark::State& bench) {
    Installation installation;
    if (!installation.ok) {
        bench.SkipWithError(installation.error.toStdString().c_str());
        return;
    }
    const QString previous_dir = QDir::currentPath();
    QDir::setCurrent(installation.dir.path());
    const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed_port());
    for (auto _ : bench) {
        SimulatedClock clock{QDateTime(QDate(2026, 9, 1), QTime(7, 0))};
        SimulatedScheduler scheduler{clock};
        std::unique_ptr<ProgramState> state = create_globals(nullptr);
        PlatformServices services{clock, scheduler};
        bool warned = false;
        open_installation_offline(services, nowhere, warned);
        MainWindow window(*state, services);
        WeatherSession weather(window);
        window.set_player(std::make_unique<ScriptedMediaPlayer>());
        window.set_port(std::make_unique<SystemSerialPort>(QStringLiteral("/nonexistent/ttyQ%1")));

        QElapsedTimer elapsed;
        elapsed.start();
        main_window_created(window, weather);
        bench.SetIterationTime(static_cast<double>(elapsed.nsecsElapsed()) / 1e9);

        if (warned || services.program_exit.ending() || state->timetable_row_count != 5000 ||
            state->task_events.size() != 200 || state->bell_names.size() != 504) {
            bench.SkipWithError("the installation did not load whole");
            break;
        }
        release_globals(*state);
    }
    QDir::setCurrent(previous_dir);
}
BENCHMARK(main_window_created_large)->UseManualTime()->Unit(benchmark::kMillisecond);

// The longest the GUI thread is held at once while a reload of 10,000 rows runs,
// on the real event loop: the reload's own call, and each pass of the loop until
// the new configuration shows.
void reload_longest_gui_hold_10000_rows(benchmark::State& bench) {
    Installation installation(10000);
    if (!installation.ok) {
        bench.SkipWithError(installation.error.toStdString().c_str());
        return;
    }
    const QString previous_dir = QDir::currentPath();
    QDir::setCurrent(installation.dir.path());
    const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed_port());
    SystemClock clock;
    QtScheduler scheduler;
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    bool warned = false;
    open_installation_offline(services, nowhere, warned);
    MainWindow window(*state, services);
    WeatherSession weather(window);
    window.set_player(std::make_unique<ScriptedMediaPlayer>());
    // A board that takes every code at once: the reload's own work is measured,
    // not the opening of a device that is not there.
    window.set_port(std::make_unique<RecordingPort>([](const QString&) {}));
    main_window_created(window, weather);
    const QString settings = text::from_gbk(installation.dir.read(QStringLiteral("week.ini")));
    int round = 0;
    for (auto _ : bench) {
        // Each reload shows a new title, so that its end can be seen.
        const QString title = QStringLiteral("铃声系统%1").arg(++round);
        installation.dir.write(
            QStringLiteral("week.ini"),
            text::to_gbk(QString(settings).replace(QStringLiteral("标题=铃声系统\r\n"),
                                                   QStringLiteral("标题=%1\r\n").arg(title))));
        QElapsedTimer elapsed;
        elapsed.start();
        reload_system(window, weather);
        qint64 longest = elapsed.nsecsElapsed();
        QElapsedTimer waited;
        waited.start();
        while (window.ui.透明标签3->text() != title && waited.elapsed() < 10000) {
            elapsed.start();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            longest = std::max(longest, elapsed.nsecsElapsed());
        }
        bench.SetIterationTime(static_cast<double>(longest) / 1e9);
        if (warned || state->timetable_row_count != 10000 || window.ui.透明标签3->text() != title) {
            bench.SkipWithError("the reload did not load whole");
            break;
        }
        // The next reload may start at once.
        QThread::msleep(1000);
    }
    release_globals(*state);
    QDir::setCurrent(previous_dir);
}
BENCHMARK(reload_longest_gui_hold_10000_rows)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

}  // namespace
