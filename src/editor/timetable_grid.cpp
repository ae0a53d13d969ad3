/*
 * Builds and reads the timetable editor's grid. prepare sizes the grid to one header row plus the
 * in-memory rows, and sets the column widths and check-box columns. fill_rows copies the in-memory
 * timetable into it. records reads it back as one string list per data row for table 铃声.
 * is_timetable_grid checks a loaded snapshot against the same column kinds. Row 0 holds the
 * headers, so grid row r is in-memory row r, and prepare must run before fill_rows writes rows
 * 1..timetable_row_count.
 */
#include "editor/timetable_grid.h"

#include "core/grid_control.h"
#include "core/program_state.h"

namespace timetable_grid {

namespace {
// These are the two flag texts of a day cell in table 铃声; any other stored text reads as unticked.
const QString yes = QStringLiteral("是");
const QString no = QStringLiteral("否");
const QString headers[column_count] = {
    QStringLiteral("时间"), QStringLiteral("铃声"), QStringLiteral("周一"),
    QStringLiteral("周二"), QStringLiteral("周三"), QStringLiteral("周四"),
    QStringLiteral("周五"), QStringLiteral("周六"), QStringLiteral("周日")};
constexpr int bell_width = 100;
// Columns 0 and 2..8 have no width of their own: the time column takes the
// grid's default, wide enough for "00:00:00", and the window's form makes the
// day columns as narrow as a tick, so that all nine columns fit the window.
constexpr int time_width = GridControl::default_width;
}  // namespace

void prepare(GridControl& grid, int timetable_rows) {
    grid.set_column_count(column_count);
    grid.set_row_count(timetable_rows + 1);
    // One call styles the whole block, header row included: with 3 timetable rows it spans (0,0)
    // to (3,8), a 4 × 9 block.
    grid.set_style(0, 0, timetable_rows, column_count - 1, cell_style);
    for (int column = 0; column < column_count; ++column) grid.set_text(0, column, headers[column]);
    grid.set_column_width(time_column, time_width);
    grid.set_column_width(bell_column, bell_width);
    for (int column = first_day_column; column <= last_day_column; ++column)
        grid.set_column_kind(column, GridControl::ColumnKind::check_box);
}

void fill_rows(GridControl& grid, const ProgramState& state) {
    // The in-memory lists are read by the grid's row number, so their entry 0 is not used here.
    // The day flags come through weekday_of_column: column 8 (周日) reads weekday 1, and columns
    // 2..7 read weekdays 2..7.
    for (int row = 1; row <= state.timetable_row_count; ++row) {
        grid.set_text(row, time_column, state.timetable_times.at(row));
        grid.set_text(row, bell_column, state.timetable_bells.at(row));
        for (int column = first_day_column; column <= last_day_column; ++column)
            grid.set_checked(row, column, state.timetable_days.at(weekday_of_column(column), row) == yes);
    }
}

QList<QStringList> records(const GridControl& grid) {
    QList<QStringList> out;
    // row_count includes the header, so this reserves one entry more than the records made.
    out.reserve(grid.row_count());
    // Row 0 is skipped as the header, so a grid with only its header row gives an empty list.
    for (int row = 1; row < grid.row_count(); ++row) {
        // The fields follow create_statement's column order, nine strings per record: 时间, 铃声, then
        // 周一 … 周日.
        QStringList fields{grid.text(row, time_column), grid.text(row, bell_column)};
        for (int column = first_day_column; column <= last_day_column; ++column)
            fields << (grid.checked(row, column) ? yes : no);
        out << fields;
    }
    return out;
}

bool is_timetable_grid(const GridSnapshot& grid) {
    // A snapshot without even a header row is refused, as is any column count other than nine.
    if (grid.columns.size() != column_count || grid.row_count < 1) return false;
    for (int column = 0; column < column_count; ++column) {
        // The expected kinds are check boxes for columns 2..8, a drop-down for column 1 and text
        // for column 0. The first mismatch refuses the grid.
        const GridColumnKind expected = column >= first_day_column ? GridColumnKind::check_box
                                        : column == bell_column    ? GridColumnKind::drop_down
                                                                   : GridColumnKind::text;
        if (grid.columns[column].kind != expected) return false;
    }
    return true;
}

}  // namespace timetable_grid
