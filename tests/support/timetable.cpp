/*
 * Fills the program state's timetable arrays and the main grid from test rows, so a test can start
 * from a known timetable.
 */
#include "support/timetable.h"

#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/program_state.h"

void set_timetable(MainWindow& window, const QList<TimetableRow>& rows) {
    ProgramState& state = window.state();
    const int n = static_cast<int>(rows.size());
    state.timetable_times.clear();
    state.timetable_bells.clear();
    state.timetable_days.clear();
    state.timetable_days.resize(7, n);
    GridControl& grid = *window.ui.高级表格1;
    // One grid row more than entries: entries fill rows 1 to n, and row 0 is never written here.
    grid.set_row_count(n + 1);
    for (int row = 1; row <= n; ++row) {
        const TimetableRow& entry = rows[row - 1];
        state.timetable_times.append(entry.time);
        state.timetable_bells.append(entry.bell);
        for (int day = 1; day <= 7; ++day)
            state.timetable_days.set(
                day, row, entry.days.contains(day) ? QStringLiteral("是") : QStringLiteral("否"));
        grid.set_text(row, 0, entry.bell);
        grid.set_text(row, 1, entry.time);
    }
    state.timetable_row_count = n;
    // Rebuilt after the loop so the index covers every appended time.
    state.timetable_index.rebuild(state.timetable_times);
}
