#pragma once

class MainWindow;
class RingingSession;

// The cursor of the main grid 高级表格1 moved: every data row gets the rows'
// colour, the row under the cursor turns green and becomes selected_grid_row.
void select_main_grid_row(MainWindow& window);

// 异形框2 ("试听"): plays the bell entry in column 0 of main-grid row
// selected_grid_row at once, by the rules of a rung entry but without sending a
// relay code or setting a switch-off time. A row number that names no data row
// of the main grid plays nothing.
void audition_selected_row(RingingSession& ringing);

// The grid's cursor moves and the clicks on its data rows, the click of 异形框2
// and its balloon tip.
void wire_audition(RingingSession& ringing);
