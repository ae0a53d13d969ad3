#pragma once

#include "platform/database.h"

#include <QString>

class MainWindow;

// base_dir + "/sys.mdb"
QString system_database_path(MainWindow& window);

// Opens the connection on sys.mdb with database_password; an Access file found
// there is converted first, after removing what a killed conversion left. The
// result is not looked at here: a file that cannot be opened shows at load_timetable.
void open_system_database(MainWindow& window, Database& connection);
// The same for a load (start-up or reload), without waiting for a lock: busy
// while another program holds sys.mdb locked, and the caller tries again later.
DatabaseOpening open_system_database_to_read(MainWindow& window, Database& connection);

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
