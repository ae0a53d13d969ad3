#include "program/initialisation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QSystemTrayIcon>
#include <QTcpServer>
#include <QTemporaryFile>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/grid_control.h"
#include "core/rewrite_table.h"
#include "core/skin.h"
#include "editor/timetable_editor_window.h"
#include "core/lamp.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/atomic_file.h"
#include "platform/database.h"
#include "platform/database_script.h"
#include "platform/second_ticker.h"
#include "platform/serial_port.h"
#include "platform/text.h"
#include "platform/windows_colour.h"
#include "program/main_window_wiring.h"
#include "support/scripted_media_player.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

namespace {

const QString password = "1234567";
const QString invalid_message = "对不起，你的《铃声.xls》文件不合法，请核对编辑后，再运行！！";
const QStringList special_words{"天气预报", "放音乐", "语音朗读", "播电台"};

const char* const tables =
    "CREATE TABLE 铃声(时间 datetime,铃声 varchar,周一 varchar,周二 varchar,周三 varchar,"
    "周四 varchar,周五 varchar,周六 varchar,周日 varchar);"
    "CREATE TABLE 系统任务(事件 varchar,重复 varchar,日期 datetime,时间 time,项目 varchar);"
    "CREATE TABLE 电台(电台 varchar,地址 varchar);";

// Three bells stored out of time order, two tasks, two stations.
const char* const school_day =
    "INSERT INTO 铃声 VALUES('08:45:00','下课','是','是','是','是','是','否','否');"
    "INSERT INTO 铃声 VALUES('07:30:00','天气预报','是','是','是','是','是','否','否');"
    "INSERT INTO 铃声 VALUES('08:00:00','上课+放音乐','是','是','是','是','是','是','否');"
    "INSERT INTO 系统任务 VALUES('开启运行时间表','每天','2026-09-01','06:30:00','');"
    "INSERT INTO 系统任务 VALUES('切换电台','星期一','2026-09-01','07:00:00','电台二');"
    "INSERT INTO 电台 VALUES('电台一','http://127.0.0.1:9/one.mp3');"
    "INSERT INTO 电台 VALUES('电台二','http://127.0.0.1:9/two.mp3');";

using Keys = std::vector<std::pair<QString, QString>>;

const Keys school_settings{{"listfile", "晨读.emp"},
                           {"波特率", "4800"},
                           {"port", "3"},
                           {"开代码", "A0 01 01 A2"},
                           {"关代码", "A0 01 00 A1"},
                           {"查态码", "A0 02 00 A2"},
                           {"开态码", "A0 2 1 A3"},
                           {"关态码", "A0 2 2 A4"},
                           {"skin", "5"},
                           {"标题", "第一中学"},
                           {"password", "s3cret"},
                           {"随机", "是"},
                           {"电源开提前时间", "7.9"},
                           {"gua", "600"},
                           {"电台索引", "2"},
                           {"天气预报城市", "北京"},
                           {"城市同音", ""},
                           {"打铃状态", "1"}};

// A TCP port on 127.0.0.1 that nobody listens on: the weather fetch fails at once.
quint16 closed_port() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// The relay port 端口1, recording what the initialisation does with it.
class RecordingPort final : public SerialPort {
public:
    void set_port_number(int n) override { number = n; }
    int port_number() const override { return number; }
    void set_baud_rate(int baud_in) override { baud = baud_in; }
    int baud_rate() const override { return baud; }
    void start() override { ++starts; }
    void stop() override {}
    void send(const QByteArray& bytes) override { sent << bytes; }

    int number = -1;
    int baud = -1;
    int starts = 0;
    QList<QByteArray> sent;
};

// The process's working directory, for one scope.
class CurrentDirectory {
public:
    explicit CurrentDirectory(const QString& dir) : previous_(QDir::currentPath()) {
        QDir::setCurrent(dir);
    }
    ~CurrentDirectory() { QDir::setCurrent(previous_); }

private:
    QString previous_;
};

// An installation folder and a main window on simulated time, not yet started.
struct Program {
    Program() {
        services.install.database_password = password;
        const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed_port());
        services.install.weather_host = nowhere;
        services.install.weather_probe_host = nowhere;
        services.message_boxes.warning = [this](QWidget*, const QString& text) {
            messages << text;
        };
        // This copy alone, unless a test says otherwise.
        services.count_processes = [this](const QString& name) {
            asked_processes << name;
            return running_copies;
        };
        auto scripted_player = std::make_unique<ScriptedMediaPlayer>();
        player = scripted_player.get();
        window.set_player(std::move(scripted_player));
        auto recording_port = std::make_unique<RecordingPort>();
        port = recording_port.get();
        window.set_port(std::move(recording_port));
    }

    // week.ini in GB18030, as the settings window writes it.
    void write_settings(const Keys& keys) const {
        QString text = "[week]\r\n";
        for (const auto& [key, value] : keys) text += key + u'=' + value + "\r\n";
        dir.write("week.ini", text::to_gbk(text));
    }
    void set_setting(const QString& key, const QString& value) const {
        Keys keys = school_settings;
        for (auto& [name, old] : keys) {
            if (name == key) old = value;
        }
        write_settings(keys);
    }

    // sys.mdb made by `script`; like write_school, a fatal failure when it cannot
    // be made: call them in ASSERT_NO_FATAL_FAILURE.
    void write_database(const QString& script, const QString& with_password = password) const {
        QFile::remove(dir.file("sys.mdb"));
        QString error;
        ASSERT_TRUE(create_database_from_script(dir.file("sys.mdb"), with_password, script, error))
            << error.toStdString();
    }

    void write_school() const {
        write_settings(school_settings);
        ASSERT_NO_FATAL_FAILURE(
            write_database(QString::fromUtf8(tables) + QString::fromUtf8(school_day)));
        dir.write("晨读.emp", text::to_gbk("00002\r\nD:\\音乐\\一.mp3\r\nD:\\音乐\\二.mp3\r\n"));
        dir.write("list.x.emp", "00001\r\n");
        dir.write("说明.txt", "");
        dir.write("铃声/上课.mp3", "");
        dir.write("铃声/下课.y.mp3", "");
        dir.write("铃声/语音.wav", "");
    }

    // The creation handler, started in the installation folder.
    void start() {
        CurrentDirectory here(dir.path());
        main_window_created(window, weather);
    }
    void reload() {
        reload_system(window, weather);
        settle();
    }
    // A reload reads sys.mdb beside the GUI thread and answers through the event
    // loop: lets a read under way end. Simulated time stands still meanwhile.
    void settle() { ASSERT_TRUE(wait_for([this] { return !state->reading_for_reload; })); }
    // Simulated time moving on, the reads it starts each let end.
    void advance_settling(qint64 ms) {
        for (qint64 step = 0; step < ms; step += database_retry_ms) {
            scheduler.advance(std::min<qint64>(database_retry_ms, ms - step));
            settle();
        }
    }

    bool ended() const { return services.program_exit.ending(); }
    QStringList grid_row(int row) const {
        return {window.ui.高级表格1->text(row, 0), window.ui.高级表格1->text(row, 1)};
    }
    int lamp() const { return window.ui.打铃状态->colour(); }

    TempDir dir;
    SimulatedClock clock{QDateTime(QDate(2026, 9, 1), QTime(7, 0))};
    SimulatedScheduler scheduler{clock};
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
    WeatherSession weather{window};
    ScriptedMediaPlayer* player = nullptr;
    RecordingPort* port = nullptr;
    QStringList messages;
    int running_copies = 1;
    QStringList asked_processes;
};

const QByteArray query_frame("\xA0\x02\x00\xA2", 4);

}  // namespace

TEST(Initialisation, StartUpBringsTheInstallationIntoStateAndWindow) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.write_school());
    ProgramState& state = *program.state;
    state.base_dir = "/nowhere";
    state.last_rung_row = 9;
    state.selected_grid_row = 9;
    program.start();
    ASSERT_FALSE(program.ended());
    EXPECT_TRUE(program.messages.isEmpty());

    EXPECT_EQ(state.base_dir, QFileInfo(program.dir.path()).canonicalFilePath());
    EXPECT_EQ(state.last_rung_row, 1);
    EXPECT_EQ(state.selected_grid_row, 1);

    // Music list and catalogue.
    EXPECT_EQ(state.music_list_file, "晨读.emp");
    EXPECT_EQ(state.music_list.items(), QStringList({"D:\\音乐\\一.mp3", "D:\\音乐\\二.mp3"}));
    EXPECT_EQ(state.track_index, 2);
    EXPECT_EQ(state.music_list_names.items(), QStringList({"list.x.emp", "晨读"}));

    // Settings.
    EXPECT_EQ(program.port->baud, 4800);
    EXPECT_EQ(state.relay_port, 3);
    EXPECT_EQ(program.port->number, 3);
    EXPECT_EQ(state.relay_on_code, "A0 01 01 A2");
    EXPECT_EQ(state.relay_off_code, "A0 01 00 A1");
    EXPECT_EQ(state.relay_query_code, "A0 02 00 A2");
    EXPECT_EQ(state.relay_on_reply, "A0 2 1 A3");
    EXPECT_EQ(state.relay_off_reply, "A0 2 2 A4");
    EXPECT_EQ(program.window.ui.透明标签3->text(), "第一中学");
    EXPECT_EQ(state.remote_password, "s3cret");
    EXPECT_EQ(state.random_play, MusicOrder::random);
    EXPECT_TRUE(program.window.ui.随机按钮->isChecked());
    EXPECT_FALSE(program.window.ui.循环按钮->isChecked());
    EXPECT_EQ(state.amp_lead_seconds, 7);
    EXPECT_EQ(state.broadcast_seconds, 600);
    EXPECT_EQ(state.timetable_station, 2);
    EXPECT_EQ(state.station_cursor, 2);
    EXPECT_EQ(state.weather_url, "http://" + program.services.install.weather_host +
                                     "/index.php?c=code&id=11&icon=2&py=beijing");

    // Tables and the main grid.
    EXPECT_EQ(state.task_events.items(), QStringList({"开启运行时间表", "切换电台"}));
    EXPECT_EQ(state.task_items.items(), QStringList({"", "电台二"}));
    EXPECT_EQ(state.station_names.items(), QStringList({"电台一", "电台二"}));
    EXPECT_EQ(state.timetable_row_count, 3);
    EXPECT_EQ(state.timetable_times.items(), QStringList({"07:30:00", "08:00:00", "08:45:00"}));
    EXPECT_EQ(state.timetable_days.at(7, 2), "是");
    ASSERT_EQ(program.window.ui.高级表格1->row_count(), 4);
    EXPECT_EQ(program.grid_row(0), QStringList({"铃音类型", "播放时间"}));
    EXPECT_EQ(program.grid_row(1), QStringList({"天气预报", "07:30:00"}));
    EXPECT_EQ(program.grid_row(3), QStringList({"下课", "08:45:00"}));

    // Bell list and the listing that remote command 6 sends.
    EXPECT_EQ(state.bell_names.items(), QStringList({"上课", "下课"}) + special_words);
    EXPECT_EQ(state.bell_name_listing,
              "\r\n    07:30:00——天气预报\r\n    08:00:00——上课+放音乐\r\n    08:45:00——下课\r\n"
              "\r\n\r\n\r\n\r\n    以下是列出设计铃声时用的铃声名\r\n\r\n"
              "《上课》《下课》《天气预报》《放音乐》《语音朗读》《播电台》");

    // Player, transport, tray, relay, weather and timers.
    EXPECT_EQ(state.player_controls, program.window.player());
    EXPECT_EQ(state.current_media, program.window.player());
    EXPECT_EQ(state.player_settings, program.window.player());
    EXPECT_TRUE(program.window.ui.播放按钮->isHidden());
    EXPECT_FALSE(program.window.ui.暂停按钮->isHidden());
    EXPECT_EQ(program.window.托盘图标1->toolTip(), "学校铃声系统");
    EXPECT_FALSE(program.window.托盘图标1->icon().isNull());
    EXPECT_EQ(program.port->starts, 2);
    EXPECT_EQ(program.port->sent, QList<QByteArray>({query_frame, query_frame}));
    EXPECT_EQ(state.weather_fetch_date, "26-09-01");
    EXPECT_TRUE(program.window.时钟2->is_active());
    EXPECT_TRUE(program.window.时钟1->is_active());
    EXPECT_EQ(program.lamp(), windows_colour::green);
}

// Started at log-on, the program may come before the desktop's tray, or the tray
// may go away while it runs: the icon is shown either way (it docks when a tray
// comes), and closing hides the window only while the icon can be seen. A tray
// that goes away while the window is hidden brings the window back, minimised,
// within a check; a window the icon brought back first stays as it is.
TEST(Initialisation, TheTrayIconComesWhicheverStartsFirst) {
    struct Case {
        const char* name;
        bool tray_at_start;
        bool tray_at_close;
        bool tray_after_close;
        bool icon_clicked = false;  // after the close, before the tray goes
    };
    const Case cases[] = {
        {"tray after the program", false, true, true},
        {"tray gone after the start", true, false, false},
        {"tray throughout", true, true, true},
        {"no tray", false, false, false},
        {"tray gone while the window is hidden", true, true, false},
        {"tray gone once the icon brought the window back", true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        bool tray = c.tray_at_start;
        program.services.tray_available = [&tray] { return tray; };
        program.window.show();
        program.start();
        ASSERT_FALSE(program.ended());
        EXPECT_TRUE(program.window.托盘图标1->isVisible());

        tray = c.tray_at_close;
        EXPECT_FALSE(program.window.close());
        EXPECT_EQ(program.window.isVisible(), !c.tray_at_close);
        EXPECT_EQ(program.window.isMinimized(), !c.tray_at_close);

        if (c.icon_clicked) program.window.show();
        program.scheduler.advance(MainWindow::tray_check_ms - 1);
        tray = c.tray_after_close;
        program.scheduler.advance(MainWindow::tray_check_ms);
        const bool hidden = c.tray_at_close && c.tray_after_close && !c.icon_clicked;
        EXPECT_EQ(program.window.isVisible(), !hidden);
        const bool minimised = !c.tray_at_close || (!c.tray_after_close && !c.icon_clicked);
        EXPECT_EQ(program.window.isMinimized(), minimised);
    }
}

// The current list file is created before anything reads it, so it shows in the
// catalogue; empty folders leave only the four words.
TEST(Initialisation, MissingListFileIsCreatedInTheInstallationOnly) {
    struct Case {
        const char* listfile;  // nullptr: no key
        const char* created;   // the file expected in the installation, or nullptr
        QStringList catalogue;
    };
    const Case cases[] = {
        {nullptr, "list.emp", {"list"}},
        {"晨读.emp", "晨读.emp", {"晨读"}},
        {"../外面.emp", nullptr, {}},
        // Names of other files: neither created nor touched.
        {"notes.txt", nullptr, {}},
        {"sys.mdb", nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listfile ? c.listfile : "no key");
        Program program;
        Keys keys{{"打铃状态", "0"}};
        if (c.listfile) keys.emplace(keys.begin(), "listfile", c.listfile);
        program.write_settings(keys);
        ASSERT_NO_FATAL_FAILURE(program.write_database(QString::fromUtf8(tables)));
        const QByteArray database = program.dir.read("sys.mdb");
        program.start();
        ASSERT_FALSE(program.ended());
        EXPECT_TRUE(program.dir.read("sys.mdb") == database) << "sys.mdb changed";
        EXPECT_FALSE(QFile::exists(program.dir.file("notes.txt")));

        const ProgramState& state = *program.state;
        if (c.created) {
            EXPECT_EQ(program.dir.read(c.created), "00001\r\n");
        }
        EXPECT_FALSE(QFile::exists(QFileInfo(program.dir.path()).dir().filePath("外面.emp")));
        EXPECT_TRUE(state.music_list.empty());
        EXPECT_EQ(state.track_index, 1);
        EXPECT_EQ(state.music_list_names.items(), c.catalogue);
        EXPECT_EQ(state.bell_names.items(), special_words);
        EXPECT_EQ(state.bell_name_listing,
                  "\r\n\r\n\r\n\r\n\r\n    以下是列出设计铃声时用的铃声名\r\n\r\n"
                  "《天气预报》《放音乐》《语音朗读》《播电台》");
        EXPECT_EQ(program.window.ui.高级表格1->row_count(), 1);
        EXPECT_FALSE(program.window.时钟1->is_active());
        EXPECT_EQ(program.lamp(), windows_colour::black);
    }
}

// The guard counts the processes named exactly "quelv"; one of them is this copy.
// week.ini from Windows may name "早操.emp" where the file is "早操.EMP": that
// file is the current list, and no empty one is made beside it.
TEST(Initialisation, TheListFileIsFoundWhateverTheCaseOfItsExtension) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.write_school());
    program.set_setting("listfile", "早操.emp");
    program.dir.write("早操.EMP", text::to_gbk("00002\r\n/音乐/一.mp3\r\n/音乐/二.mp3\r\n"));
    program.start();
    ASSERT_FALSE(program.ended());
    EXPECT_EQ(program.state->music_list_file, "早操.EMP");
    EXPECT_EQ(program.state->music_list.items(), QStringList({"/音乐/一.mp3", "/音乐/二.mp3"}));
    EXPECT_EQ(program.state->track_index, 2);
    EXPECT_FALSE(QFile::exists(program.dir.file("早操.emp")));
    EXPECT_EQ(program.state->music_list_names.items(), QStringList({"list.x.emp", "早操", "晨读"}));
}

TEST(Initialisation, SecondCopyEndsBeforeTheSettingsAreRead) {
    for (const int running : {1, 2, 3}) {
        SCOPED_TRACE(running);
        const bool ends = running >= 2;
        Program program;
        program.running_copies = running;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        QFile::remove(program.dir.file("晨读.emp"));
        program.start();

        const ProgramState& state = *program.state;
        EXPECT_EQ(program.asked_processes, QStringList{"quelv"});
        EXPECT_EQ(program.ended(), ends);
        EXPECT_EQ(program.services.program_exit.exit_code(), 0);
        EXPECT_TRUE(program.messages.isEmpty());
        // Up to the guard: the list file is created and loaded.
        EXPECT_EQ(program.dir.read("晨读.emp"), "00001\r\n");
        EXPECT_EQ(state.music_list_names.items(), QStringList({"list.x.emp", "晨读"}));
        EXPECT_EQ(state.track_index, 1);
        // After it: nothing, when the program ends.
        EXPECT_EQ(state.relay_port, ends ? 0 : 3);
        EXPECT_EQ(program.port->baud, ends ? -1 : 4800);
        EXPECT_EQ(program.window.ui.透明标签3->text(), ends ? "铃声系统" : "第一中学");
        EXPECT_EQ(state.timetable_row_count, ends ? 0 : 3);
        EXPECT_EQ(program.port->starts, ends ? 0 : 2);
        EXPECT_EQ(program.window.时钟2->is_active(), !ends);
    }
}

// A copy killed between writing a temporary file and renaming it leaves the
// temporary behind: the next start removes exactly those, once it knows it is
// the only copy. A second copy that is refused and a reload leave them, sys.mdb's
// too, as the running copy may be writing one then. A user's own files beside
// them stay, whatever they look like, and so do temporaries of the older form
// without the program's mark.
TEST(Initialisation, StartUpRemovesTheTemporariesOfCutOffWrites) {
    const QStringList leftovers{".week.ini.quelv-AbC123",
                                ".铃声.xls.quelv-qwErty",
                                ".晨读.emp.quelv-aaaaaa",
                                ".早操.EMP.quelv-Bb0000",
                                "铃声/.语音.wav.quelv-cccccc",
                                ".sys.mdb.quelv-dd1234",
                                ".sys.mdb.quelv-dd1234-journal",
                                ".sys.mdb.quelv-EeEeEe-journal"};
    const QStringList kept{".week.ini.backup",
                           ".week.ini.250901",
                           ".list.emp.backup",
                           ".sys.mdb.backup",
                           ".sys.mdb.250901-journal",
                           ".week.ini.AbC123",
                           ".sys.mdb.AbC123",
                           ".week.ini.backup1",
                           ".week.ini.bak",
                           "week.ini.quelv-AbCdEf",
                           ".week.ini.quelv-Ab-dEf",
                           ".week.ini.quelv-AbCdEf1",
                           ".week.ini.quelv-AbCdEf-journal",
                           ".说明.txt.quelv-AbCdEf",
                           ".语音.wav.quelv-cccccc",
                           "铃声/.上课.mp3.quelv-AbCdEf",
                           "铃声/.week.ini.quelv-AbC123",
                           "铃声/.sys.mdb.quelv-AbC123"};
    enum class Run { start, second_copy, reload };
    for (const Run run : {Run::start, Run::second_copy, Run::reload}) {
        SCOPED_TRACE(static_cast<int>(run));
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        if (run == Run::reload) program.start();
        for (const QString& name : leftovers + kept) program.dir.write(name, "x");
        // And the temporaries as the program names them when it writes.
        QStringList made = leftovers;
        for (const char* file : {"week.ini", "sys.mdb"}) {
            QTemporaryFile temporary(temporary_file_template(program.dir.file(file)));
            ASSERT_TRUE(temporary.open());
            temporary.setAutoRemove(false);
            made << QFileInfo(temporary.fileName()).fileName();
        }
        if (run == Run::second_copy) program.running_copies = 2;
        run == Run::reload ? program.reload() : program.start();
        for (const QString& name : made)
            EXPECT_EQ(QFile::exists(program.dir.file(name)), run != Run::start)
                << name.toStdString();
        for (const QString& name : kept)
            EXPECT_TRUE(QFile::exists(program.dir.file(name))) << name.toStdString();
        EXPECT_TRUE(QFile::exists(program.dir.file("week.ini")));
        EXPECT_TRUE(QFile::exists(program.dir.file("铃声/语音.wav")));
    }
}

TEST(Initialisation, ReloadWhileASecondCopyRunsEndsThisCopy) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.write_school());
    program.start();
    ASSERT_FALSE(program.ended());

    program.running_copies = 2;
    program.reload();
    EXPECT_TRUE(program.ended());
    EXPECT_EQ(program.services.program_exit.exit_code(), 0);
    // The reload's own steps ran: timetable timer stopped, grid cleared to its header.
    EXPECT_FALSE(program.window.时钟1->is_active());
    ASSERT_EQ(program.window.ui.高级表格1->row_count(), 1);
    EXPECT_EQ(program.grid_row(0), QStringList({"播放类型", "时间"}));
    EXPECT_EQ(program.port->starts, 2);
}

TEST(Initialisation, ReloadAppliesTheTimetableState) {
    struct Case {
        const char* at_start;
        const char* at_reload;
        bool running;
        int lamp;
    };
    const Case cases[] = {
        {"0", "1", true, windows_colour::green},
        {"1", "0", false, windows_colour::black},
        // Any other value: the reload has stopped the timer and the lamp keeps its colour.
        {"1", "2", false, windows_colour::green},
        {"0", "2", false, windows_colour::black},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.at_start) + " then " + c.at_reload);
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        program.set_setting("打铃状态", c.at_start);
        program.start();
        program.set_setting("打铃状态", c.at_reload);
        program.reload();
        ASSERT_FALSE(program.ended());
        EXPECT_EQ(program.state->timetable_running, QString::fromUtf8(c.at_reload).toInt());
        EXPECT_EQ(program.window.时钟1->is_active(), c.running);
        EXPECT_EQ(program.lamp(), c.lamp);
        EXPECT_TRUE(program.window.时钟2->is_active());
    }
}

TEST(Initialisation, ReloadReadsTheFilesAgainAndLeavesPlaybackAlone) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.write_school());
    program.start();

    ProgramState& state = *program.state;
    program.player->set_url("D:\\音乐\\一.mp3");
    program.player->play();
    program.player->calls.clear();
    program.window.ui.播放按钮->show();
    program.window.ui.暂停按钮->hide();
    state.amp_held_on = 1;
    state.weekday_override = 3;
    state.track_index = 1;

    program.set_setting("标题", "第二中学");
    ASSERT_NO_FATAL_FAILURE(program.write_database(
        QString::fromUtf8(tables) +
        "INSERT INTO 铃声 VALUES('09:00:00','眼保健操','是','是','是','是','是','否','否');"));
    program.dir.write("铃声/眼保健操.mp3", "");
    program.reload();
    ASSERT_FALSE(program.ended());

    EXPECT_EQ(program.window.ui.透明标签3->text(), "第二中学");
    EXPECT_EQ(state.timetable_row_count, 1);
    ASSERT_EQ(program.window.ui.高级表格1->row_count(), 2);
    EXPECT_EQ(program.grid_row(0), QStringList({"铃音类型", "播放时间"}));
    EXPECT_EQ(program.grid_row(1), QStringList({"眼保健操", "09:00:00"}));
    EXPECT_TRUE(state.task_events.empty());
    EXPECT_TRUE(state.station_names.empty());
    EXPECT_EQ(state.bell_names.items(), QStringList({"上课", "下课", "眼保健操"}) + special_words);
    EXPECT_TRUE(state.bell_name_listing.startsWith("\r\n    09:00:00——眼保健操\r\n\r\n"));
    EXPECT_EQ(state.track_index, 2);  // the list file is read again

    EXPECT_TRUE(program.player->calls.isEmpty());
    EXPECT_EQ(program.player->play_state(), MediaPlayer::PlayState::playing);
    EXPECT_TRUE(program.window.ui.播放按钮->isHidden());
    EXPECT_FALSE(program.window.ui.暂停按钮->isHidden());
    EXPECT_EQ(state.amp_held_on, 1);
    EXPECT_EQ(state.weekday_override, 3);
    EXPECT_EQ(program.port->sent.size(), 4);
    EXPECT_TRUE(program.window.时钟2->is_active());
}

// Holds a reload's reading on its worker, at the process count that ends it,
// until let go: what a test changes meanwhile changes while the worker reads.
struct HeldReading {
    explicit HeldReading(Program& program) {
        program.services.count_processes = [this](const QString&) {
            std::unique_lock lock(mutex);
            reader = std::this_thread::get_id();
            reading = true;
            changed.notify_all();
            changed.wait(lock, [this] { return let_go; });
            return 1;
        };
    }
    bool wait_until_reading() {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, std::chrono::seconds(10), [this] { return reading; });
    }
    void let_go_now() {
        {
            const std::lock_guard lock(mutex);
            let_go = true;
        }
        changed.notify_all();
    }

    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool let_go = false;
    std::thread::id reader;
};

// A reload reads beside the GUI thread, which goes on meanwhile: week.ini and
// the music list are taken as they are when the reading is swapped in, and a
// skin or a bell that changed while the worker read is not undone.
TEST(Initialisation, WhatChangesWhileAReloadReadsIsTakenAsItIsThen) {
    struct Case {
        const char* what;
        std::function<void(Program&)> change;
        std::function<void(Program&)> check;
    };
    const Case cases[] = {
        {"the skin",
         [](Program& program) { program.set_setting("skin", "7"); },
         [](Program&) { EXPECT_EQ(qApp->styleSheet(), skin_sheet(7)); }},
        {"a bell added in the bell editor",
         [](Program& program) {
             program.dir.write("铃声/眼保健操.mp3", "");
             program.state->bell_names.insert(3, "眼保健操");
         },
         [](Program& program) {
             EXPECT_EQ(program.state->bell_names.items(),
                       QStringList({"上课", "下课", "眼保健操"}) + special_words);
             EXPECT_TRUE(program.state->bell_name_listing.endsWith(
                 "《上课》《下课》《眼保健操》《天气预报》《放音乐》《语音朗读》《播电台》"));
         }},
        {"the title",
         [](Program& program) { program.set_setting("标题", "第二中学"); },
         [](Program& program) { EXPECT_EQ(program.window.ui.透明标签3->text(), "第二中学"); }},
        {"the music list's track",
         [](Program& program) {
             program.dir.write("晨读.emp", text::to_gbk("00001\r\nD:\\音乐\\一.mp3\r\n"));
         },
         [](Program& program) { EXPECT_EQ(program.state->track_index, 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        program.start();
        ASSERT_FALSE(program.ended());

        HeldReading held(program);
        reload_system(program.window, program.weather);
        const bool reading = held.wait_until_reading();
        if (reading) c.change(program);
        held.let_go_now();
        ASSERT_TRUE(reading) << "the reading did not start beside the GUI thread";
        program.settle();
        EXPECT_NE(held.reader, std::this_thread::get_id());
        ASSERT_FALSE(program.ended());
        EXPECT_EQ(program.state->timetable_row_count, 3);
        c.check(program);
    }
}

// A reload shows the timetable in the main grid as a start with the same files
// does: the same texts in the same rows, the bell column as wide as the view
// measures its widest entry.
TEST(Initialisation, AReloadFillsTheGridAsAStartDoes) {
    const QStringList entries{"上课", "下课", "上课+放音乐", "下课+播电台+天气预报", "眼保健操",
                              "WWWWWWWWWWWWWW", "iiiiiiiiiiiiiiiiiiiiiiiiiiiii", "语音朗读"};
    QString script = QString::fromUtf8(tables);
    for (int i = 0; i < 200; ++i) {
        script += QStringLiteral(
                      "INSERT INTO 铃声 VALUES('%1','%2','是','是','是','是','是','否','否');")
                      .arg(QTime(6, 0).addSecs((i * 37 % 200) * 60).toString("HH:mm:ss"),
                           entries[i % entries.size()]);
    }
    Program started;
    ASSERT_NO_FATAL_FAILURE(started.write_school());
    ASSERT_NO_FATAL_FAILURE(started.write_database(script));
    started.start();
    Program reloaded;
    ASSERT_NO_FATAL_FAILURE(reloaded.write_school());
    reloaded.start();
    ASSERT_NO_FATAL_FAILURE(reloaded.write_database(script));
    reloaded.reload();
    ASSERT_FALSE(started.ended());
    ASSERT_FALSE(reloaded.ended());

    const auto shown = [](const Program& program) {
        const GridControl& grid = *program.window.ui.高级表格1;
        QStringList out{
            QStringLiteral("widths %1 %2").arg(grid.column_width(0)).arg(grid.column_width(1))};
        for (int row = 0; row < grid.row_count(); ++row) {
            out << QStringLiteral("%1|%2|%3")
                       .arg(grid.text(row, 0), grid.text(row, 1))
                       .arg(grid.background(row, 0));
        }
        return out;
    };
    EXPECT_EQ(shown(reloaded).size(), 202);
    EXPECT_EQ(shown(reloaded), shown(started));
    const GridControl& grid = *reloaded.window.ui.高级表格1;
    ASSERT_FALSE(grid.isVisible());  // the view measures every row
    const QAbstractItemView& view = grid;
    EXPECT_EQ(grid.columnWidth(0),
              qMax(view.sizeHintForColumn(0), qRound(80 * GridControl::pixels_per_width_unit)));
}

// Layers below the start-up code ask for a reload through the window; the
// wiring makes that, and the menu item, the full reload.
TEST(Initialisation, ReloadAskedOfTheWindowIsTheWholeReload) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.write_school());
    MainWindowWiring wiring(program.window);
    {
        CurrentDirectory here(program.dir.path());
        main_window_created(program.window, wiring.weather);
    }
    ASSERT_FALSE(program.ended());

    program.set_setting("标题", "第二中学");
    program.window.ui.action_reload->trigger();
    program.settle();
    EXPECT_EQ(program.window.ui.透明标签3->text(), "第二中学");

    program.set_setting("标题", "第三中学");
    program.window.ui.高级表格1->set_row_count(9);
    program.window.reload();
    program.scheduler.advance(reload_interval_ms);  // one reload starts a second
    program.settle();
    EXPECT_EQ(program.window.ui.透明标签3->text(), "第三中学");
    EXPECT_EQ(program.window.ui.高级表格1->row_count(), 4);
}

// An upload reloads the program with every chunk it sends. A reload at any
// moment before a row's second, also once that second has begun while the GUI
// thread was too busy to hand it over, leaves the row its bell, and the relay
// its codes: each once, none doubled or lost.
TEST(Initialisation, AReloadAtAnyMomentBeforeARowsSecondLeavesItsBell) {
    struct Case {
        const char* reloaded_at;
        int held_ms;  // the clock runs on while the ticker's wake waits
    };
    const Case cases[] = {
        {"08:44:59.000", 0}, {"08:44:59.500", 0},   {"08:44:59.990", 0},
        {"08:45:00.000", 0}, {"08:45:00.500", 500}, {"08:45:00.990", 990},
    };
    const QByteArray on("\xA0\x01\x01\xA2", 4);
    const QByteArray off("\xA0\x01\x00\xA1", 4);
    // The amplifier goes on 7 s ahead, or in the row's own second; the bell's
    // file is missing, so it goes off in the second after.
    for (const char* lead : {"7.9", "0"}) {
        const bool ahead = QByteArray(lead) != "0";
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.reloaded_at) + ", lead " + lead);
            Program program;
            ASSERT_NO_FATAL_FAILURE(program.write_school());
            program.set_setting("电源开提前时间", lead);
            program.clock.set(QDateTime(QDate(2026, 9, 1), QTime(8, 44, 50)));
            MainWindowWiring wiring(program.window);
            {
                CurrentDirectory here(program.dir.path());
                main_window_created(program.window, wiring.weather);
            }
            ASSERT_FALSE(program.ended());
            program.port->sent.clear();

            const QTime moment = QTime::fromString(c.reloaded_at, "HH:mm:ss.zzz");
            program.scheduler.advance_to(QDateTime(QDate(2026, 9, 1), moment.addMSecs(-c.held_ms)));
            program.clock.add_milliseconds(c.held_ms);
            program.window.reload();
            program.settle();
            EXPECT_EQ(program.state->last_rung_row, 1);
            program.scheduler.advance_to(QDateTime(QDate(2026, 9, 1), QTime(8, 45, 3)));

            // 08:45:00 下课 is row 3.
            EXPECT_EQ(program.state->last_rung_row, 3);
            EXPECT_EQ(program.window.ui.当前歌曲->text(), "下课");
            EXPECT_EQ(program.window.ui.高级表格1->background(3, 0), 255);
            const QList<QByteArray> reload{query_frame, query_frame};
            const QList<QByteArray> switched_on{on, query_frame};
            const QList<QByteArray> switched_off{off, query_frame};
            EXPECT_EQ(program.port->sent, ahead ? switched_on + reload + switched_off
                                                : reload + switched_on + switched_off);
        }
    }
}

// Reloads asked for in a stream (an upload sends many chunks) fold: one runs,
// one more waits for it, and at most one starts a second.
TEST(Initialisation, ReloadsFoldAndStartAtMostOnceASecond) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.write_school());
    program.start();
    ASSERT_FALSE(program.ended());
    program.asked_processes.clear();
    const auto reloads_run = [&program] { return program.asked_processes.size(); };

    for (int i = 0; i < 10; ++i) reload_system(program.window, program.weather);
    program.settle();
    EXPECT_EQ(reloads_run(), 1);
    // Asked for while the next one waits its turn: that one.
    program.scheduler.advance(500);
    for (int i = 0; i < 10; ++i) reload_system(program.window, program.weather);
    program.scheduler.advance(reload_interval_ms - 500 - 1);
    program.settle();
    EXPECT_EQ(reloads_run(), 1);
    program.scheduler.advance(1);
    program.settle();
    EXPECT_EQ(reloads_run(), 2);
    program.advance_settling(5000);
    EXPECT_EQ(reloads_run(), 2);
    EXPECT_FALSE(program.state->reload_running);

    // Long after, a reload starts at once.
    reload_system(program.window, program.weather);
    program.settle();
    EXPECT_EQ(reloads_run(), 3);
}

// The sessions go before the window they were made for: what the window still
// does afterwards (its menu, its timers, its label) reaches none of them.
TEST(Initialisation, AWindowThatOutlivesItsWiringNoLongerReachesItsSessions) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.write_school());
    { MainWindowWiring wiring(program.window); }
    program.start();
    ASSERT_FALSE(program.ended());

    program.set_setting("标题", "第二中学");
    program.window.ui.action_reload->trigger();
    program.scheduler.advance(3000);  // 时钟1 runs
    QMouseEvent twice(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(program.window.ui.标签3, &twice);
    EXPECT_EQ(program.window.ui.透明标签3->text(), "第一中学");
}

// Another program holding sys.mdb: opens it and takes the lock of `begin`.
struct DatabaseHolder {
    DatabaseHolder(const Program& program, const QString& begin) {
        EXPECT_TRUE(connection.open(program.dir.file("sys.mdb"), password));
        EXPECT_TRUE(connection.execute(begin));
    }
    Database connection;
};

// A reload waits for a database another program writes, and the timetable rings
// on meanwhile; a writer that still lets others read is not waited for, and what
// it has not committed is not read.
TEST(Initialisation, AReloadWaitsForALockedDatabaseWhileTheBellsRingOn) {
    struct Case {
        const char* begin;
        bool waits;
    };
    for (const Case& c : {Case{"BEGIN EXCLUSIVE", true}, Case{"BEGIN IMMEDIATE", false}}) {
        SCOPED_TRACE(c.begin);
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        program.clock.set(QDateTime(QDate(2026, 9, 1), QTime(8, 44, 50)));
        MainWindowWiring wiring(program.window);
        {
            CurrentDirectory here(program.dir.path());
            main_window_created(program.window, wiring.weather);
        }
        ASSERT_FALSE(program.ended());

        DatabaseHolder holder(program, c.begin);
        EXPECT_TRUE(holder.connection.execute(
            "INSERT INTO 铃声 VALUES('09:00:00','眼保健操','是','是','是','是','是','否','否')"));
        program.set_setting("标题", "第二中学");
        program.window.reload();
        program.settle();
        EXPECT_EQ(program.window.ui.透明标签3->text(), c.waits ? "第一中学" : "第二中学");
        EXPECT_EQ(program.window.ui.高级表格1->row_count(), 4);
        EXPECT_TRUE(program.window.时钟1->is_active());

        program.advance_settling(12000);  // 08:45:00 下课 is row 3
        EXPECT_EQ(program.state->last_rung_row, 3);
        EXPECT_EQ(program.window.ui.透明标签3->text(), c.waits ? "第一中学" : "第二中学");

        holder.connection.commit();
        program.advance_settling(database_retry_ms);
        EXPECT_EQ(program.window.ui.透明标签3->text(), "第二中学");
        EXPECT_EQ(program.state->timetable_row_count, c.waits ? 4 : 3);
        EXPECT_TRUE(program.messages.isEmpty());
        EXPECT_FALSE(program.ended());
    }
}

// Held for longer than the wait: the program keeps the timetable it had and says
// so once, however many reloads were asked for meanwhile; a later reload works.
TEST(Initialisation, ADatabaseLockedForTooLongKeepsTheTimetable) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.write_school());
    program.clock.set(QDateTime(QDate(2026, 9, 1), QTime(8, 44, 0)));
    MainWindowWiring wiring(program.window);
    {
        CurrentDirectory here(program.dir.path());
        main_window_created(program.window, wiring.weather);
    }
    ASSERT_FALSE(program.ended());

    auto holder = std::make_unique<DatabaseHolder>(program, "BEGIN EXCLUSIVE");
    program.set_setting("标题", "第二中学");
    for (int i = 0; i < 3; ++i) {
        program.window.reload();
        program.settle();
        program.advance_settling(1000);
    }
    program.advance_settling(database_wait_ms - 3000 - 1);
    EXPECT_TRUE(program.messages.isEmpty());
    program.advance_settling(1);
    EXPECT_EQ(program.messages,
              QStringList{"对不起，数据库《sys.mdb》正被其他程序占用，无法重新加载，"
                          "系统仍按原来的作息表运行！"});
    EXPECT_FALSE(program.ended());
    EXPECT_EQ(program.window.ui.透明标签3->text(), "第一中学");
    EXPECT_EQ(program.state->timetable_row_count, 3);
    EXPECT_EQ(program.window.ui.高级表格1->row_count(), 4);
    EXPECT_TRUE(program.window.时钟1->is_active());

    program.scheduler.advance_to(QDateTime(QDate(2026, 9, 1), QTime(8, 45, 0, 500)));
    EXPECT_EQ(program.state->last_rung_row, 3);
    EXPECT_EQ(program.messages.size(), 1);

    holder.reset();
    program.window.reload();
    program.settle();
    EXPECT_EQ(program.window.ui.透明标签3->text(), "第二中学");
}

// A save of the timetable editor meets a database another program holds: the
// editor waits without input while the bells ring on, and stores and reloads
// once the lock goes; still held after save_wait_ms, it says the file was taken
// and stays open.
TEST(Initialisation, ASaveWaitsForALockedDatabaseWhileTheBellsRingOn) {
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released" : "held");
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        program.services.message_boxes.ok_cancel = [](QWidget*, const QString&) { return true; };
        program.clock.set(QDateTime(QDate(2026, 9, 1), QTime(8, 44, 56)));
        MainWindowWiring wiring(program.window);
        {
            CurrentDirectory here(program.dir.path());
            main_window_created(program.window, wiring.weather);
        }
        ASSERT_FALSE(program.ended());
        program.window.ui.异形框1->click();
        QPointer<TimetableEditorWindow> editor =
            program.window.findChild<TimetableEditorWindow*>();
        ASSERT_TRUE(editor);
        program.state->timetable_modified = 1;
        program.set_setting("标题", "第二中学");

        auto holder = std::make_unique<DatabaseHolder>(program, "BEGIN EXCLUSIVE");
        EXPECT_FALSE(editor->close());
        EXPECT_FALSE(editor->isEnabled());
        program.scheduler.advance_to(QDateTime(QDate(2026, 9, 1), QTime(8, 45, 0, 500)));
        EXPECT_EQ(program.state->last_rung_row, 3);  // 08:45:00 下课, on time
        EXPECT_TRUE(editor && editor->isVisible());
        EXPECT_TRUE(program.messages.isEmpty());

        if (released) {
            holder.reset();
            program.scheduler.advance(database_retry_ms);
            program.settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(editor.isNull());
            EXPECT_TRUE(program.messages.isEmpty());
            EXPECT_EQ(program.window.ui.透明标签3->text(), "第二中学");  // reloaded
            continue;
        }
        program.scheduler.advance(save_wait_ms);
        EXPECT_EQ(program.messages,
                  QStringList{"对不起，数据库《sys.mdb》正被其他程序占用，《铃声》没有保存成功，"
                              "数据库中原有的内容未改动！"});
        ASSERT_TRUE(editor);
        EXPECT_TRUE(editor->isVisible());
        EXPECT_TRUE(editor->isEnabled());
        EXPECT_EQ(program.window.ui.透明标签3->text(), "第一中学");
    }
}

// At the start the program waits as long before it judges the timetable.
TEST(Initialisation, TheStartWaitsForALockedDatabase) {
    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released in time" : "held");
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        auto holder = std::make_unique<DatabaseHolder>(program, "BEGIN EXCLUSIVE");
        program.start();
        EXPECT_FALSE(program.ended());
        EXPECT_EQ(program.state->timetable_row_count, 0);
        EXPECT_FALSE(program.window.时钟2->is_active());

        program.scheduler.advance(10000);
        if (released) holder.reset();
        program.scheduler.advance(database_wait_ms - 10000);
        EXPECT_EQ(program.ended(), !released);
        EXPECT_EQ(program.messages,
                  released ? QStringList()
                           : QStringList{"对不起，数据库《sys.mdb》正被其他程序占用，无法加载作息表，"
                                         "请稍后再运行！"});
        EXPECT_EQ(program.state->timetable_row_count, released ? 3 : 0);
        EXPECT_EQ(program.window.时钟2->is_active(), released);
    }
}

// The timetable check ends the program inside the initialisation: the message,
// then none of the later steps.
TEST(Initialisation, UnusableTimetableEndsTheProgram) {
    struct Case {
        const char* name;
        QString script;  // empty: no sys.mdb
        QString password;
    };
    const QString swapped =
        "CREATE TABLE 铃声(铃声 varchar,时间 datetime,周一 varchar,周二 varchar,周三 varchar,"
        "周四 varchar,周五 varchar,周六 varchar,周日 varchar);"
        "CREATE TABLE 系统任务(事件 varchar,重复 varchar,日期 datetime,时间 time,项目 varchar);"
        "INSERT INTO 系统任务 VALUES('关闭运行时间表','每天','2026-09-01','18:00:00','');";
    const Case cases[] = {
        {"no sys.mdb", QString(), password},
        {"columns in another order", swapped, password},
        {"another password", QString::fromUtf8(tables) + QString::fromUtf8(school_day), "7654321"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        ASSERT_NO_FATAL_FAILURE(program.write_school());
        QFile::remove(program.dir.file("sys.mdb"));
        if (!c.script.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(program.write_database(c.script, c.password));
        }
        program.start();

        const ProgramState& state = *program.state;
        EXPECT_EQ(program.messages, QStringList({invalid_message}));
        EXPECT_TRUE(program.ended());
        EXPECT_EQ(program.services.program_exit.exit_code(), 0);
        EXPECT_EQ(state.relay_port, 3);  // the settings came before
        EXPECT_TRUE(state.bell_name_listing.isEmpty());
        EXPECT_EQ(program.port->starts, 0);
        EXPECT_TRUE(program.port->sent.isEmpty());
        EXPECT_EQ(state.station_cursor, 0);
        EXPECT_TRUE(program.window.托盘图标1->toolTip().isEmpty());
        EXPECT_TRUE(state.weather_fetch_date.isEmpty());
        EXPECT_FALSE(program.window.时钟2->is_active());
        EXPECT_FALSE(program.window.时钟1->is_active());
    }
}
