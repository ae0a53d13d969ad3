#pragma once

class GridControl;

// A left click of the user on a cell of the grid (row 0 is its header row).
void click_cell(GridControl& grid, int row, int column);
