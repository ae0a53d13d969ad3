#pragma once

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

// Opens the connection on sys.mdb with database_password for a load (start-up
// or reload), without waiting for a lock: busy while another program holds
// sys.mdb locked, and the caller tries again later. An Access file found there
// is converted first, after removing what a killed conversion left.
DatabaseOpening open_system_database_to_read(MainWindow& window, Database& connection);
// The same for a write.
DatabaseOpening open_system_database_to_write(MainWindow& window, Database& connection);

// Table 系统任务 into the five task arrays, in the table's own order. A table
// that cannot be read loads as no tasks. Here and in the timetable, each text
// that a grid shows is cut as a grid cell holds it (capped_cell_text).
void load_system_tasks(MainWindow& window, Database& connection);
// Table 电台 into station_names and station_urls; unreadable: no stations.
void load_radio_stations(MainWindow& window, Database& connection);
// Table 铃声, sorted by 时间, into the timetable arrays and the main grid 高级表格1;
// closes the connection. An unusable table shows the message and ends the program;
// without a database password the message says that install.ini lacks it.
void load_timetable(MainWindow& window, Database& connection);
