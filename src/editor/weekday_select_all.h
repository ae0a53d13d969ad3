#pragma once

class GridControl;
struct ProgramState;

// A click on a weekday header marks that column red and remembers it in
// editor_day_column; a click on 时间 or 铃声 changes nothing.
void mark_weekday_column(ProgramState& state, GridControl& grid, int column);

// 全钩: ticks (or unticks) the marked weekday in every data row, but only while
// its red marker is still there: any repaint of the rows removes it.
void select_all_weekday(ProgramState& state, GridControl& grid, bool ticked);
