/*
 * Lets the editor set one weekday column in every row at once. mark_weekday_column must run first,
 * recording the column and painting it red; select_all_weekday acts only while that red paint
 * remains.
 */
#include "editor/weekday_select_all.h"

#include "core/grid_control.h"
#include "core/program_state.h"
#include "editor/timetable_grid.h"
#include "platform/windows_colour.h"

void mark_weekday_column(ProgramState& state, GridControl& grid, int column) {
    if (column < timetable_grid::first_day_column || column > timetable_grid::last_day_column)
        return;
    state.editor_day_column = column;
    grid.set_background(1, column, grid.row_count() - 1, column, windows_colour::red);
}

void select_all_weekday(ProgramState& state, GridControl& grid, bool ticked) {
    const int column = state.editor_day_column;
    if (column <= 1 || grid.background(1, column) != windows_colour::red) return;
    for (int row = 1; row < grid.row_count(); ++row) grid.set_checked(row, column, ticked);
    state.timetable_modified = 1;
}
