#include "core/database_loading.h"

#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/access_import.h"
#include "platform/access_reader.h"
#include "platform/database.h"
#include "platform/record_set.h"

#include <QDir>

namespace {

// A date-time text keeps part `index` when it splits at blanks into exactly two
// parts (date and time), and stays whole otherwise.
QString part_of(const QString& value, int index) {
    const QStringList parts = value.split(u' ');
    return parts.size() == 2 ? parts[index] : value;
}

QString date_part(const QString& value) { return part_of(value, 0); }
QString time_part(const QString& value) { return part_of(value, 1); }

// A field as a grid cell holds it: an outsized text is cut before anything reads
// it, and so a time that long is no time. The record sets are opened keeping
// only the start of such a text, which costs no more than a short one.
QString cell_field(const RecordSet& records, const QString& name) {
    return capped_cell_text(records.field(name));
}

// Without the password no database opens: say so, and where install.ini was
// looked for, rather than blame the timetable.
QString unusable_timetable_message(const InstallSettings& install) {
    if (install.database_password.isEmpty()) {
        return QStringLiteral(
                   "install.ini 中没有 database_password（sys.mdb 的密码），无法打开数据库。\n"
                   "程序查找 install.ini 的位置：%1")
            .arg(QDir::toNativeSeparators(install.file));
    }
    return QStringLiteral("对不起，你的《铃声.xls》文件不合法，请核对编辑后，再运行！！");
}

// Staff would look for a fault in the wrong file if a lock were called a bad timetable.
const QString busy_database_message =
    QStringLiteral("对不起，数据库《sys.mdb》正被其他程序占用，无法加载作息表，请稍后再运行！");

void resize_all(std::initializer_list<TextArray*> arrays, int n) {
    for (TextArray* array : arrays) {
        array->clear();
        array->resize(n);
    }
}

}  // namespace

QString system_database_path(MainWindow& window) {
    return window.state().base_dir + QStringLiteral("/sys.mdb");
}

namespace {

// An Access file found at `path` is converted first. What a killed conversion
// left is the start-up's to remove: here it may be another copy's conversion.
void convert_access_file(const PlatformServices& services, const QString& path) {
    if (is_access_file(path))
        import_access_database(services.access_converter, path,
                               services.install.database_password);
}

}  // namespace

DatabaseOpening open_system_database_to_write(MainWindow& window, Database& connection) {
    const QString path = system_database_path(window);
    convert_access_file(window.services(), path);
    return connection.open_to_write(path, window.services().install.database_password);
}

void prepare_system_database(MainWindow& window) {
    convert_access_file(window.services(), system_database_path(window));
}

namespace {

void read_system_tasks(Database& connection, SystemTables& tables) {
    RecordSet tasks;
    tasks.open_cut(connection, QStringLiteral("select * from 系统任务"), cell_text_bytes);
    const int n = tasks.record_count();
    resize_all({&tables.task_events, &tables.task_repeats, &tables.task_dates, &tables.task_times,
                &tables.task_items},
               n);
    tasks.move_first();
    for (int k = 1; k <= n; ++k, tasks.move_next()) {
        tables.task_events.set(k, cell_field(tasks, QStringLiteral("事件")));
        tables.task_repeats.set(k, cell_field(tasks, QStringLiteral("重复")));
        tables.task_dates.set(k, date_part(cell_field(tasks, QStringLiteral("日期"))));
        tables.task_times.set(k, time_part(cell_field(tasks, QStringLiteral("时间"))));
        tables.task_items.set(k, cell_field(tasks, QStringLiteral("项目")));
    }
}

void read_radio_stations(Database& connection, SystemTables& tables) {
    RecordSet stations;
    stations.open(connection, QStringLiteral("select * from 电台"));
    const int n = stations.record_count();
    resize_all({&tables.station_names, &tables.station_urls}, n);
    stations.move_first();
    for (int l = 1; l <= n; ++l, stations.move_next()) {
        tables.station_names.set(l, stations.field(QStringLiteral("电台")));
        tables.station_urls.set(l, stations.field(QStringLiteral("地址")));
    }
}

void read_timetable(Database& connection, SystemTables& tables) {
    RecordSet rows;
    const bool opened =
        rows.open_cut(connection, QStringLiteral("select * from 铃声"), cell_text_bytes);
    const QStringList names = rows.field_names();
    if (!opened || names.value(0) != u"时间" || names.value(1) != u"铃声") return;
    tables.timetable_usable = true;

    // Access orders 时间 by the moment it holds: text order would put a time that
    // keeps its date among the times of day. The query leaves the ordering to
    // this sort: SQLite's own would copy every record once more, a second's work
    // for one outsized cell, and this sort decides the order anyway.
    rows.sort_by_moment(QStringLiteral("时间"));

    const int n = rows.record_count();
    resize_all({&tables.timetable_times, &tables.timetable_bells}, n);
    tables.timetable_days.resize(7, n);
    // Weekday 1 is Sunday.
    static const QString day_fields[7] = {
        QStringLiteral("周日"), QStringLiteral("周一"), QStringLiteral("周二"), QStringLiteral("周三"),
        QStringLiteral("周四"), QStringLiteral("周五"), QStringLiteral("周六")};
    rows.move_first();
    for (int m = 1; m <= n; ++m, rows.move_next()) {
        tables.timetable_times.set(m, time_part(cell_field(rows, QStringLiteral("时间"))));
        tables.timetable_bells.set(m, cell_field(rows, QStringLiteral("铃声")));
        for (int w = 1; w <= 7; ++w) tables.timetable_days.set(w, m, rows.field(day_fields[w - 1]));
    }
    tables.timetable_index.rebuild(tables.timetable_times);
    tables.bell_cells = GridCells::text_cells(tables.timetable_bells.items());
    tables.time_cells = GridCells::text_cells(tables.timetable_times.items());
    tables.bell_rows_to_measure = tables.bell_cells.rows_of_distinct_texts(1);
}

}  // namespace

SystemTables read_system_tables(const QString& path, const QString& password) {
    SystemTables tables;
    Database connection;
    tables.opening = connection.open_to_read(path, password);
    if (tables.opening != DatabaseOpening::opened) return tables;
    read_system_tasks(connection, tables);
    read_radio_stations(connection, tables);
    read_timetable(connection, tables);
    return tables;
}

void apply_system_tasks(MainWindow& window, SystemTables& tables) {
    ProgramState& state = window.state();
    state.task_events = std::move(tables.task_events);
    state.task_repeats = std::move(tables.task_repeats);
    state.task_dates = std::move(tables.task_dates);
    state.task_times = std::move(tables.task_times);
    state.task_items = std::move(tables.task_items);
}

void apply_radio_stations(MainWindow& window, SystemTables& tables) {
    ProgramState& state = window.state();
    state.station_names = std::move(tables.station_names);
    state.station_urls = std::move(tables.station_urls);
}

void apply_timetable(MainWindow& window, SystemTables& tables) {
    ProgramState& state = window.state();
    if (!tables.timetable_usable) {
        const PlatformServices& services = window.services();
        window.services().message_boxes.warning(
            &window, tables.opening == DatabaseOpening::busy
                         ? busy_database_message
                         : unusable_timetable_message(services.install));
        window.services().program_exit.end(0);
        return;
    }
    const int n = tables.timetable_times.size();
    // Swapped: the old timetable leaves with `tables`, which a reload lets go of
    // beside the GUI thread.
    std::swap(state.timetable_times, tables.timetable_times);
    std::swap(state.timetable_bells, tables.timetable_bells);
    std::swap(state.timetable_days, tables.timetable_days);
    std::swap(state.timetable_index, tables.timetable_index);

    GridControl& grid = *window.ui.高级表格1;
    grid.set_row_count(n + 1);
    grid.set_text(0, 0, QStringLiteral("铃音类型"));
    grid.set_text(0, 1, QStringLiteral("播放时间"));
    grid.set_column_width(1, 60);
    grid.set_column_cells(1, 0, std::move(tables.bell_cells));
    grid.set_column_cells(1, 1, std::move(tables.time_cells));
    // A combined entry such as 下课铃+放音乐 is read whole, as far as the grid shows.
    grid.fit_column_to_rows(0, 80, QList<int>{0} + tables.bell_rows_to_measure);
    state.timetable_row_count = n;
}
