#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class GridControl;
struct GridSnapshot;
struct ProgramState;

// The nine columns of the timetable editor's grid: 时间, 铃声, then 周一 … 周六, 周日.
namespace timetable_grid {

constexpr int column_count = 9;
constexpr int time_column = 0;
constexpr int bell_column = 1;
constexpr int first_day_column = 2;  // 周一
constexpr int last_day_column = 8;   // 周日
// The grid's cell style for every cell: centred texts.
constexpr int cell_style = 2;

// The last item of the bell drop-down; choosing it opens the multi-bell chooser.
inline const QString multi_bell_marker = QStringLiteral("铃1+铃2……");

inline const QString create_statement = QStringLiteral(
    "CREATE TABLE 铃声(时间 datetime,铃声 varchar,周一 varchar,周二 varchar,周三 varchar,"
    "周四 varchar,周五 varchar,周六 varchar,周日 varchar)");

// The Weekday (1 = Sunday) whose flags a day column shows: 周日 is the last column.
constexpr int weekday_of_column(int column) { return column == last_day_column ? 1 : column; }

// Sets up an empty grid of n + 1 rows for the n rows of the in-memory timetable:
// centred cells, the header row, the check-box columns. The bell drop-down is
// left to the caller.
void prepare(GridControl& grid, int timetable_rows);
// Data rows 1..n from the in-memory timetable; a day ticks only for exactly "是".
void fill_rows(GridControl& grid, const ProgramState& state);
// One record of table 铃声 per data row, in grid order: 时间, 铃声, then "是" or "否"
// for 周一 … 周六, 周日.
QList<QStringList> records(const GridControl& grid);
// Whether a loaded grid file holds a grid of this editor: nine columns of its kinds.
bool is_timetable_grid(const GridSnapshot& grid);

}  // namespace timetable_grid
