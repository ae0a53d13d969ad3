#include "core/database_loading.h"
#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "core/rewrite_table.h"
#include "platform/database.h"
#include "platform/database_script.h"
#include "platform/replace_table.h"
#include "support/grid_view.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString password = QStringLiteral("1234567");
const QString invalid_message =
    QStringLiteral("对不起，你的《铃声.xls》文件不合法，请核对编辑后，再运行！！");
const QString create_timetable = QStringLiteral(
    "CREATE TABLE 铃声(时间 datetime,铃声 varchar,周一 varchar,周二 varchar,周三 varchar,"
    "周四 varchar,周五 varchar,周六 varchar,周日 varchar)");
const QString create_tasks =
    QStringLiteral("CREATE TABLE 系统任务(事件 varchar,重复 varchar,日期 datetime,时间 time,项目 varchar)");

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out << QString::fromUtf8(item);
    return out;
}

// A timetable row; days in the order 周一 … 周日, as the table stores them.
QStringList bell_row(const char* time, const char* bell, const char* days = "是是是是是否否") {
    QStringList row{QString::fromUtf8(time), QString::fromUtf8(bell)};
    const QString flags = QString::fromUtf8(days);
    for (QChar flag : flags) row << QString(flag);
    return row;
}

// The main window and its surroundings, with sys.mdb in a temporary base folder.
struct Program {
    Program() {
        services.install.database_password = password;
        services.access_converter = QStringLiteral(QUELV_CONVERT_SYS_MDB);
        services.message_boxes.warning = [this](QWidget*, const QString& text) { messages << text; };
        state->base_dir = dir.path();
        window = std::make_unique<MainWindow>(*state, services);
    }

    QString sys_mdb() const { return dir.file(QStringLiteral("sys.mdb")); }

    // A database holding the given tables, each made by its statements; a fatal
    // failure when it cannot be made: call it in ASSERT_NO_FATAL_FAILURE.
    void make_database(const QList<std::pair<QString, QList<QStringList>>>& tables) {
        ASSERT_TRUE(Database::create(sys_mdb(), password));
        Database database;
        ASSERT_TRUE(database.open(sys_mdb(), password));
        for (const auto& [create, rows] : tables) {
            const QString table = create.section(u' ', 2, 2).section(u'(', 0, 0);
            ASSERT_TRUE(replace_table(database, table, create, rows)) << create.toStdString();
        }
    }

    void use_access_fixture(const char* name) {
        QFile::copy(test_data(QStringLiteral("access/") + QString::fromUtf8(name)), sys_mdb());
        QFile(sys_mdb()).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    }

    // The database steps of the initialisation, in its order.
    void load() {
        prepare_system_database(*window);
        SystemTables tables =
            read_system_tables(system_database_path(*window), services.install.database_password);
        apply_system_tasks(*window, tables);
        apply_radio_stations(*window, tables);
        apply_timetable(*window, tables);
    }

    GridControl& grid() { return *window->ui.高级表格1; }

    QStringList grid_rows() {
        QStringList out;
        for (int r = 0; r < grid().row_count(); ++r) out << grid().text(r, 0) + u'|' + grid().text(r, 1);
        return out;
    }

    TempDir dir;
    SimulatedClock clock{QDateTime(QDate(2026, 9, 1), QTime(7, 0))};
    SimulatedScheduler scheduler{clock};
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    std::unique_ptr<MainWindow> window;
    QStringList messages;
};

}  // namespace

TEST(DatabaseLoading, TimetableComesSortedIntoArraysAndMainGrid) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.make_database(
        {{create_timetable,
          {bell_row("10:00", "上课铃"), bell_row("8:00", "预备铃", "否否否否否否是"),
           bell_row("2026-09-01 09:15:30", "眼保健操"),
           bell_row("07:30:00", "起床铃", "是否否否否否否"), bell_row("21:00", "熄灯")}}}));
    program.load();

    const ProgramState& state = *program.state;
    EXPECT_TRUE(program.messages.isEmpty());
    EXPECT_FALSE(program.services.program_exit.ending());
    EXPECT_EQ(state.timetable_row_count, 5);
    // 8:00 before 10:00; a value with a date loads as its time part. It sorts as the
    // moment it is, so after every time of day alone.
    EXPECT_EQ(state.timetable_times.items(),
              list({"07:30:00", "08:00:00", "10:00:00", "21:00:00", "09:15:30"}));
    EXPECT_EQ(state.timetable_bells.items(), list({"起床铃", "预备铃", "上课铃", "熄灯", "眼保健操"}));
    // Weekday 1 is Sunday (the last column), 2 Monday … 7 Saturday.
    EXPECT_EQ(state.timetable_days.at(1, 2), QStringLiteral("是"));  // 预备铃 on Sundays
    EXPECT_EQ(state.timetable_days.at(2, 2), QStringLiteral("否"));
    EXPECT_EQ(state.timetable_days.at(2, 1), QStringLiteral("是"));  // 起床铃 on Mondays
    EXPECT_EQ(state.timetable_days.at(3, 1), QStringLiteral("否"));
    EXPECT_EQ(state.timetable_days.at(7, 3), QStringLiteral("否"));  // 上课铃 not on Saturdays
    EXPECT_EQ(state.timetable_days.at(6, 3), QStringLiteral("是"));
    // The ringing engine finds the rows by their second of the day.
    const auto rows_at = [&state](QTime time) {
        const std::span<const int> rows =
            state.timetable_index.rows_at(time.msecsSinceStartOfDay() / 1000);
        return std::vector<int>(rows.begin(), rows.end());
    };
    EXPECT_EQ(rows_at(QTime(8, 0)), std::vector<int>{2});
    EXPECT_EQ(rows_at(QTime(9, 15, 30)), std::vector<int>{5});

    EXPECT_EQ(program.grid_rows(), list({"铃音类型|播放时间", "起床铃|07:30:00", "预备铃|08:00:00",
                                         "上课铃|10:00:00", "熄灯|21:00:00", "眼保健操|09:15:30"}));
    EXPECT_EQ(program.grid().column_width(0), 80);
    EXPECT_EQ(program.grid().column_width(1), 60);
}

TEST(DatabaseLoading, TasksKeepTheirDatePartAndTimePartStationsTheirOrder) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.make_database(
        {{create_timetable, {}},
         {create_tasks,
          {{QStringLiteral("关机"), QStringLiteral("每天"), QStringLiteral("2026-09-01"),
            QStringLiteral("17:30"), QString()},
           {QStringLiteral("切换电台"), QStringLiteral("星期一"),
            QStringLiteral("2026-09-07 06:30:00"), QStringLiteral("2026-09-07 07:00:00"),
            QStringLiteral("中国之声")}}},
         {QStringLiteral("CREATE TABLE 电台(电台 varchar,地址 varchar)"),
          {{QStringLiteral("经济之声"), QStringLiteral("http://127.0.0.1:8000/cnr2.mp3")},
           {QStringLiteral("中国之声"), QStringLiteral("http://127.0.0.1:8000/cnr1.mp3")}}}}));
    program.load();

    const ProgramState& state = *program.state;
    EXPECT_EQ(state.task_events.items(), list({"关机", "切换电台"}));
    EXPECT_EQ(state.task_repeats.items(), list({"每天", "星期一"}));
    EXPECT_EQ(state.task_dates.items(), list({"2026-09-01", "2026-09-07"}));
    EXPECT_EQ(state.task_times.items(), list({"17:30:00", "07:00:00"}));
    EXPECT_EQ(state.task_items.items(), list({"", "中国之声"}));
    EXPECT_EQ(state.station_names.items(), list({"经济之声", "中国之声"}));
    EXPECT_EQ(state.station_urls.at(2), QStringLiteral("http://127.0.0.1:8000/cnr1.mp3"));
}

TEST(DatabaseLoading, MissingTaskAndStationTablesLoadAsNone) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(
        program.make_database({{create_timetable, {bell_row("08:00", "上课铃")}}}));
    program.state->task_events.append(QStringLiteral("旧任务"));
    program.state->station_names.append(QStringLiteral("旧电台"));
    program.load();
    EXPECT_TRUE(program.messages.isEmpty());
    EXPECT_TRUE(program.state->task_events.empty());
    EXPECT_TRUE(program.state->station_names.empty());
    EXPECT_EQ(program.state->timetable_row_count, 1);
}

TEST(DatabaseLoading, EmptyTimetableLeavesTheHeaderRowOnly) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.make_database({{create_timetable, {}}}));
    program.grid().set_row_count(5);  // left over from an earlier load
    program.load();
    EXPECT_TRUE(program.messages.isEmpty());
    EXPECT_EQ(program.state->timetable_row_count, 0);
    EXPECT_TRUE(program.state->timetable_times.empty());
    EXPECT_TRUE(program.state->timetable_bells.empty());
    EXPECT_EQ(program.state->timetable_days.inner_size(), 0);
    EXPECT_EQ(program.grid_rows(), list({"铃音类型|播放时间"}));
}

// 50,000,000 characters in the 时间 cell of a timetable row, and a million in its
// bell and in the texts of a task: each loads cut to what a grid cell holds, and
// a time that long is no time, so its row never rings although its text begins
// with a time and only blanks follow.
TEST(DatabaseLoading, OutsizedTextsLoadCutAndAnOutsizedTimeNeverRings) {
    Program program;
    program.make_database(
        {{create_timetable, {bell_row("08:00:00", "上课铃")}}, {create_tasks, {}}});
    {
        Database database;
        ASSERT_TRUE(database.open(program.sys_mdb(), password));
        const QString letters(1000 * 1000, u'x');
        ASSERT_TRUE(database.execute(
            QStringLiteral("INSERT INTO 铃声 VALUES(?, ?, '是','是','是','是','是','是','是')"),
            {QStringLiteral("08:00:00") + QString(50 * 1000 * 1000, u' '), letters}));
        ASSERT_TRUE(database.execute(
            QStringLiteral("INSERT INTO 系统任务 VALUES(?, '每天', '2026-09-01', ?, ?)"),
            {letters, QStringLiteral("07:00:00") + QString(1000 * 1000, u' '), letters}));
    }
    program.load();

    const ProgramState& state = *program.state;
    const int cap = max_cell_length;
    EXPECT_TRUE(program.messages.isEmpty());
    ASSERT_EQ(state.timetable_row_count, 2);
    EXPECT_EQ(state.timetable_times.at(1), "08:00:00");
    EXPECT_EQ(state.timetable_times.at(2).size(), cap);
    EXPECT_TRUE(state.timetable_times.at(2).startsWith(QStringLiteral("08:00:00    ")));
    EXPECT_TRUE(state.timetable_times.at(2).endsWith(u'…'));
    EXPECT_EQ(state.timetable_bells.at(2), QString(cap - 1, u'x') + u'…');
    const std::span<const int> due = state.timetable_index.rows_at(8 * 3600);
    EXPECT_EQ(std::vector<int>(due.begin(), due.end()), std::vector<int>{1});
    for (int row = 0; row < program.grid().row_count(); ++row) {
        for (int column = 0; column < 2; ++column)
            EXPECT_LE(program.grid().text(row, column).size(), cap) << row << "," << column;
    }
    ASSERT_EQ(state.task_events.size(), 1);
    for (const TextArray* texts : {&state.task_events, &state.task_times, &state.task_items})
        EXPECT_EQ(texts->at(1).size(), cap);
    EXPECT_TRUE(state.task_times.at(1).endsWith(u'…'));
}

// The main grid's two columns lie inside the grid's view, and its time column
// shows a time of day whole, whatever the number of rows. The bell column is as
// wide as its longest entry, at least its own 80 units, and as wide as the view
// leaves when an entry is longer than that.
TEST(DatabaseLoading, TheMainGridShowsBothColumnsAndWholeTimes) {
    enum class Bells { at_least_width, whole, as_wide_as_the_view_leaves };
    struct Case {
        const char* what;
        QStringList entries;  // the last rows, after forty 上课铃
        Bells bells;
    };
    const Case cases[] = {
        {"short entries", {"放音乐"}, Bells::at_least_width},
        {"combined entries",
         {"下课铃+放音乐", "下课铃+放学铃", "上课铃+播电台+天气预报"},
         Bells::whole},
        {"an entry longer than the view", {QString(120, u'长')}, Bells::as_wide_as_the_view_leaves},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Program program;
        QList<QStringList> rows;
        for (int i = 0; i < 40; ++i)
            rows << bell_row(qPrintable(QTime(6, 0).addSecs(i * 1200).toString("HH:mm:ss")),
                             "上课铃");
        for (const QString& entry : c.entries)
            rows << bell_row("23:58:58", entry.toUtf8().constData());
        ASSERT_NO_FATAL_FAILURE(program.make_database({{create_timetable, rows}}));
        program.load();
        program.window->show();
        GridControl& grid = program.grid();
        EXPECT_LE(grid_view::columns_width(grid), grid_view::width_beside_scroll_bar(grid));
        EXPECT_GE(grid.column_width(0), 80);
        // The view checks the rows it shows: the last ones, where the entries are.
        grid.scrollToBottom();
        EXPECT_EQ(grid_view::cut_columns(grid, {1}), QStringList());
        switch (c.bells) {
        case Bells::at_least_width:
            EXPECT_EQ(grid.column_width(0), 80);
            EXPECT_EQ(grid_view::cut_columns(grid, {0}), QStringList());
            break;
        case Bells::whole:
            EXPECT_GT(grid.column_width(0), 80);
            EXPECT_EQ(grid_view::cut_columns(grid, {0}), QStringList());
            break;
        case Bells::as_wide_as_the_view_leaves:
            EXPECT_EQ(grid_view::columns_width(grid), grid_view::width_beside_scroll_bar(grid));
            break;
        }
    }
}

TEST(DatabaseLoading, UnusableTimetableShowsTheMessageAndEndsTheProgram) {
    const QString wrong_order = QStringLiteral(
        "CREATE TABLE 铃声(铃声 varchar,时间 datetime,周一 varchar,周二 varchar,周三 varchar,"
        "周四 varchar,周五 varchar,周六 varchar,周日 varchar)");
    // Without the password the message names what is missing, and where
    // install.ini was looked for, instead of blaming the timetable.
    const QString no_password_message = QStringLiteral(
        "install.ini 中没有 database_password（sys.mdb 的密码），无法打开数据库。\n"
        "程序查找 install.ini 的位置：/etc/quelv/install.ini");
    struct Case {
        const char* what;
        std::function<void(Program&)> prepare;
        QString message;
    };
    const Case cases[] = {
        {"missing file", [](Program&) {}, invalid_message},
        {"wrong password",
         [](Program& p) {
             ASSERT_NO_FATAL_FAILURE(p.make_database({{create_timetable, {}}}));
             p.services.install.database_password = QStringLiteral("7654321");
         },
         invalid_message},
        {"no password configured",
         [](Program& p) {
             ASSERT_NO_FATAL_FAILURE(p.make_database({{create_timetable, {}}}));
             p.services.install.database_password.clear();
             p.services.install.file = QStringLiteral("/etc/quelv/install.ini");
         },
         no_password_message},
        {"columns in another order",
         [&](Program& p) {
             ASSERT_NO_FATAL_FAILURE(
                 p.make_database({{wrong_order, {bell_row("上课铃", "08:00")}}}));
         },
         invalid_message},
        {"no table 铃声", [](Program& p) { ASSERT_NO_FATAL_FAILURE(p.make_database({})); },
         invalid_message},
        {"not a database",
         [](Program& p) { p.dir.write(QStringLiteral("sys.mdb"), "时间,铃声\n"); },
         invalid_message},
    };
    for (const Case& c : cases) {
        Program program;
        ASSERT_NO_FATAL_FAILURE(c.prepare(program)) << c.what;
        const bool existed = QFile::exists(program.sys_mdb());
        program.load();
        EXPECT_EQ(program.messages, QStringList{c.message}) << c.what;
        EXPECT_TRUE(program.services.program_exit.ending()) << c.what;
        EXPECT_EQ(program.services.program_exit.exit_code(), 0) << c.what;
        EXPECT_EQ(QFile::exists(program.sys_mdb()), existed) << c.what << ": never created";
    }
}

TEST(DatabaseLoading, AccessFilesAreConvertedOnceThenLoaded) {
    for (const char* fixture : {"sys-v2000.mdb", "sys-v2003.mdb"}) {
        Program program;
        program.use_access_fixture(fixture);
        program.load();
        const ProgramState& state = *program.state;
        EXPECT_TRUE(program.messages.isEmpty()) << fixture;
        EXPECT_TRUE(QFile::exists(program.sys_mdb() + QStringLiteral(".access")));
        // The one value that keeps its date comes after every time of day, as in Access.
        EXPECT_EQ(state.timetable_times.items(), list({"07:30:00", "08:00:00", "10:00:00", "12:00:00",
                                                       "16:45:00", "21:00:00", "09:15:30"}))
            << fixture;
        EXPECT_EQ(state.timetable_bells.at(2), QStringLiteral("天气预报+上课铃"));
        EXPECT_EQ(state.timetable_days.at(1, 4), QStringLiteral("是"));  // 放音乐 on Sundays
        EXPECT_EQ(state.timetable_days.at(2, 4), QStringLiteral("否"));
        EXPECT_EQ(state.task_dates.items(), list({"2026-09-01", "2026-09-07", "2026-12-24"}));
        EXPECT_EQ(state.task_times.items(), list({"17:30:00", "07:00:00", "06:00:00"}));
        EXPECT_EQ(state.station_names.items(), list({"中国之声", "经济之声", "音乐之声"}));

        // The second load opens the converted file; nothing is converted again.
        program.load();
        EXPECT_FALSE(QFile::exists(program.sys_mdb() + QStringLiteral(".access.2")));
        EXPECT_EQ(state.timetable_row_count, 7);
    }

    Program bad_order;
    bad_order.use_access_fixture("sys-badorder.mdb");
    bad_order.load();
    EXPECT_EQ(bad_order.messages, QStringList{invalid_message});
    EXPECT_TRUE(bad_order.services.program_exit.ending());

    Program empty;
    empty.use_access_fixture("sys-empty-timetable.mdb");
    empty.load();
    EXPECT_TRUE(empty.messages.isEmpty());
    EXPECT_EQ(empty.state->timetable_row_count, 0);
    EXPECT_EQ(empty.grid().row_count(), 1);
    EXPECT_EQ(empty.state->station_names.size(), 3);

    Program large;
    large.use_access_fixture("sys-large.mdb");
    large.load();
    EXPECT_TRUE(large.messages.isEmpty());
    ASSERT_EQ(large.state->timetable_row_count, 5000);
    EXPECT_EQ(large.grid().row_count(), 5001);
    QStringList sorted = large.state->timetable_times.items();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(large.state->timetable_times.items(), sorted);
    EXPECT_EQ(large.grid().text(5000, 1), QStringLiteral("23:59:42"));
    EXPECT_EQ(large.state->task_events.size(), 200);
}

// A damaged or incomplete Access file is not converted: the program shows the
// message instead of faulting at every start, and the file stays as it was.
TEST(DatabaseLoading, AccessFilesThatDoNotReadWholeShowTheMessage) {
    for (const char* fixture :
         {"sys-damaged.mdb", "sys-cut-no-tables.mdb", "sys-cut-rows-lost.mdb", "sys-cut-mid-page.mdb"}) {
        SCOPED_TRACE(fixture);
        Program program;
        program.use_access_fixture(fixture);
        const QByteArray original = program.dir.read(QStringLiteral("sys.mdb"));
        program.load();
        EXPECT_EQ(program.messages, QStringList{invalid_message});
        EXPECT_TRUE(program.services.program_exit.ending());
        EXPECT_TRUE(program.dir.read(QStringLiteral("sys.mdb")) == original) << "sys.mdb changed";
        EXPECT_FALSE(QFile::exists(program.sys_mdb() + QStringLiteral(".access")));
    }
}

// Opening sys.mdb, at a start or a reload, converts an Access file and leaves
// every file beside it alone: a temporary there may be another copy's conversion
// under way (the start-up sweep removes them once it knows it is the only copy).
TEST(DatabaseLoading, OpeningTheDatabaseLeavesTheFilesBesideIt) {
    Program program;
    program.use_access_fixture("sys-v2000.mdb");
    const QStringList others{QStringLiteral(".sys.mdb.quelv-abc123"),
                             QStringLiteral(".sys.mdb.quelv-abc123-journal"),
                             QStringLiteral(".sys.mdb.abc123"),
                             QStringLiteral(".sys.mdb.abc123-journal"),
                             QStringLiteral(".sys.mdb.backup"),
                             QStringLiteral(".week.ini.abc123"),
                             QStringLiteral("sys.mdb.abc123")};
    for (const QString& name : others) program.dir.write(name, "kept");

    program.load();
    EXPECT_TRUE(program.messages.isEmpty());
    EXPECT_EQ(program.state->timetable_row_count, 7);
    QStringList expected = others;
    expected << QStringLiteral("sys.mdb") << QStringLiteral("sys.mdb.access");
    expected.sort();
    EXPECT_EQ(QDir(program.dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
}

TEST(DatabaseLoading, TheSampleInstallationsDatabaseLoads) {
    Program program;
    QFile script(QStringLiteral(QUELV_SOURCE_DIR "/data/sample/sys.sql"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    QString error;
    ASSERT_TRUE(create_database_from_script(program.sys_mdb(), password,
                                            QString::fromUtf8(script.readAll()), error))
        << error.toStdString();
    program.load();
    EXPECT_TRUE(program.messages.isEmpty());
    EXPECT_GT(program.state->timetable_row_count, 5);
    QStringList sorted = program.state->timetable_times.items();
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(program.state->timetable_times.items(), sorted);
    EXPECT_EQ(program.state->task_events.size(), 2);
    EXPECT_EQ(program.state->station_urls.size(), 2);
    for (const QString& url : program.state->station_urls.items()) {
        EXPECT_TRUE(url.startsWith(QStringLiteral("http://127.0.0.1:"))) << url.toStdString();
    }
}

// Table 铃声 rewritten from `rows`, the save not kept waiting.
TableReplacement rewrite(Program& program, const QList<QStringList>& rows) {
    QCoro::Task<TableReplacement> save =
        rewrite_table(*program.window, nullptr, QStringLiteral("铃声"), create_timetable, rows);
    EXPECT_TRUE(save.isReady());
    return QCoro::waitFor(save);
}

TEST(RewriteTable, StoresTheEditorsRowsOrKeepsTheOldTableAndSaysSo) {
    Program program;
    ASSERT_NO_FATAL_FAILURE(program.make_database(
        {{create_timetable, {bell_row("07:30:00", "起床铃"), bell_row("08:00:00", "上课铃")}}}));

    // Rows in grid order, not time order: the next load sorts them.
    ASSERT_TRUE(rewrite(program, {bell_row("12:00", "放学"), bell_row("9:00", "课间操"),
                                  bell_row("", "", "否否否否否否否")}));
    program.load();
    EXPECT_EQ(program.state->timetable_times.items(), list({"", "09:00:00", "12:00:00"}));
    const QStringList stored = program.grid_rows();

    // A time cell that is no time: nothing stored, the user told which row.
    const TableReplacement refused =
        rewrite(program, {bell_row("13:00", "午休"), bell_row("下午两点", "上课铃")});
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.refused_row, 1);
    EXPECT_EQ(refused.refused_field, 0);
    EXPECT_EQ(refused.refused_field_name, "时间");
    EXPECT_EQ(program.messages,
              QStringList{QStringLiteral("对不起，第2行的时间“下午两点”无法识别，《铃声》没有保存成功，"
                                         "数据库中原有的内容未改动！请改正这一行后再关闭窗口。")});
    program.load();
    EXPECT_EQ(program.grid_rows(), stored);

    // A database that does not open (here: another password) is not saved either;
    // no row is to blame.
    program.services.install.database_password = QStringLiteral("0000000");
    const TableReplacement unopened = rewrite(program, {});
    EXPECT_FALSE(unopened);
    EXPECT_EQ(unopened.refused_row, -1);
    EXPECT_EQ(program.messages.value(1),
              QStringLiteral("对不起，《铃声》没有保存成功，数据库中原有的内容未改动！"));
    program.services.install.database_password = password;

    // Saving no rows leaves an empty table: the reload shows an empty timetable.
    ASSERT_TRUE(rewrite(program, {}));
    program.load();
    EXPECT_TRUE(program.messages.size() == 2 && !program.services.program_exit.ending());
    EXPECT_EQ(program.state->timetable_row_count, 0);
    EXPECT_EQ(program.grid_rows(), list({"铃音类型|播放时间"}));
}

// Another program holding sys.mdb: the save tries again on the scheduler, and
// stores the rows once the lock goes, or says after save_wait_ms that the file
// was taken; the table stays as it was.
TEST(RewriteTable, WaitsForADatabaseAnotherProgramHolds) {
    for (const char* begin : {"BEGIN EXCLUSIVE", "BEGIN IMMEDIATE"}) {
        for (const bool released : {true, false}) {
            SCOPED_TRACE(std::string(begin) + (released ? ", released" : ", held"));
            Program program;
            ASSERT_NO_FATAL_FAILURE(
                program.make_database({{create_timetable, {bell_row("07:30:00", "起床铃")}}}));
            auto holder = std::make_unique<Database>();
            ASSERT_TRUE(holder->open(program.sys_mdb(), password));
            ASSERT_TRUE(holder->execute(QString::fromLatin1(begin)));

            QCoro::Task<TableReplacement> save =
                rewrite_table(*program.window, nullptr, QStringLiteral("铃声"), create_timetable,
                              {bell_row("09:00:00", "课间操")});
            program.scheduler.advance(save_wait_ms / 2);
            EXPECT_FALSE(save.isReady());
            if (released) {
                holder.reset();
                program.scheduler.advance(database_retry_ms);
                ASSERT_TRUE(save.isReady());
                EXPECT_TRUE(QCoro::waitFor(save));
                EXPECT_TRUE(program.messages.isEmpty());
                program.load();
                EXPECT_EQ(program.grid_rows(), list({"铃音类型|播放时间", "课间操|09:00:00"}));
                continue;
            }
            program.scheduler.advance(save_wait_ms - save_wait_ms / 2 - 1);
            EXPECT_FALSE(save.isReady());
            program.scheduler.advance(1);
            ASSERT_TRUE(save.isReady());
            const TableReplacement result = QCoro::waitFor(save);
            EXPECT_FALSE(result);
            EXPECT_TRUE(result.busy);
            EXPECT_EQ(program.messages,
                      QStringList{QStringLiteral(
                          "对不起，数据库《sys.mdb》正被其他程序占用，《铃声》没有保存成功，"
                          "数据库中原有的内容未改动！")});
            holder.reset();
            program.load();
            EXPECT_EQ(program.grid_rows(), list({"铃音类型|播放时间", "起床铃|07:30:00"}));
        }
    }
}
