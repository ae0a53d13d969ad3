#pragma once

class GridControl;
class QString;

// A left click of the user on a cell of the grid (row 0 is its header row).
void click_cell(GridControl& grid, int row, int column);

// The user's choice of `text` in the drop-down of a cell: the cell's editor is
// opened, the item chosen and the editor closed. A fatal failure when the
// drop-down does not offer `text`: call it in ASSERT_NO_FATAL_FAILURE.
void choose_in_drop_down(GridControl& grid, int row, int column, const QString& text);

// The user's typing of `text` into a text cell: the cell's line editor is opened,
// filled and closed with Enter. False when the cell offers no line editor.
bool type_in_cell(GridControl& grid, int row, int column, const QString& text);
