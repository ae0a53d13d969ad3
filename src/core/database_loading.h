#pragma once

#include "core/grid_control.h"
#include "core/text_array.h"
#include "core/timetable_index.h"
#include "platform/database.h"

#include <QString>

class MainWindow;

// base_dir + "/sys.mdb"
QString system_database_path(MainWindow& window);

// While another program holds sys.mdb locked (a write under way), a load or a
// save tries again on the scheduler every database_retry_ms, a load for up to
// database_wait_ms; the GUI thread and a running timetable go on meanwhile.
constexpr int database_retry_ms = 250;
constexpr int database_wait_ms = 30000;

// Before sys.mdb is read for a load: an Access file found there is converted
// first, after removing what a killed conversion left.
void prepare_system_database(MainWindow& window);
// Opens the connection on sys.mdb with database_password for a write, without
// waiting for a lock: busy while another program holds it locked, and the
// caller tries again later. An Access file is converted first.
DatabaseOpening open_system_database_to_write(MainWindow& window, Database& connection);

// The tables of sys.mdb as a load reads them, in one read transaction: what the
// state and the main grid take from them, made ready beside the GUI thread.
struct SystemTables {
    DatabaseOpening opening = DatabaseOpening::refused;
    TextArray task_events, task_repeats, task_dates, task_times, task_items;
    TextArray station_names, station_urls;
    // Table 铃声 holds 时间 and 铃声 as its first fields.
    bool timetable_usable = false;
    TextArray timetable_times, timetable_bells;
    TextArray2D timetable_days;
    TimetableIndex timetable_index;
    // The main grid's bell and time columns, and the bell rows its width is fitted to.
    GridCells bell_cells, time_cells;
    QList<int> bell_rows_to_measure;
};

// Reads the tables of the database at `path` without waiting for a lock; safe
// on any thread. Table 系统任务 comes in its own order, 铃声 sorted by 时间; a
// table that cannot be read comes empty. Each text that a grid shows is cut as
// a grid cell holds it (capped_cell_text), and the main grid's cells are made.
SystemTables read_system_tables(const QString& path, const QString& password);

// Table 系统任务 into the five task arrays.
void apply_system_tasks(MainWindow& window, SystemTables& tables);
// Table 电台 into station_names and station_urls.
void apply_radio_stations(MainWindow& window, SystemTables& tables);
// Table 铃声 into the timetable arrays and the main grid 高级表格1. An unusable
// table shows the message and ends the program: a file still locked says so,
// and without a database password the message says that install.ini lacks it.
void apply_timetable(MainWindow& window, SystemTables& tables);
