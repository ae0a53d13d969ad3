#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class GridControl;
struct ProgramState;

// The five columns of the system-tasks window's grid, one task a row:
// 事件, 重复, 起始日期, 时间, 项目.
namespace task_grid {

constexpr int column_count = 5;
constexpr int event_column = 0;
constexpr int repeat_column = 1;
constexpr int date_column = 2;
constexpr int time_column = 3;
constexpr int item_column = 4;
// The grid's cell style for every cell: centred texts.
constexpr int cell_style = 2;

inline const QString create_statement = QStringLiteral(
    "CREATE TABLE 系统任务(事件 varchar,重复 varchar,日期 datetime,时间 time,项目 varchar)");

// The grid of the n tasks in memory: n + 1 rows, the tasks' texts, centred cells,
// the header row, the widths, the date column, and the drop-downs of 事件 and 重复
// with their words; the drop-down of 项目 starts without items.
void fill(GridControl& grid, const ProgramState& state);

// The 项目 choices for the action `event`: the weekday words, the stations or the
// music lists; none for any other text.
QStringList item_choices(const QString& event, const ProgramState& state);

// One record of table 系统任务 per data row, in grid order, fields in column order.
QList<QStringList> records(const GridControl& grid);

}  // namespace task_grid
