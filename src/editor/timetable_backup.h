#pragma once

class GridControl;
class QWidget;
struct FileDialogs;
struct ProgramState;

// 备份: the whole editor grid into a *.ZXB file chosen in a save dialog.
// Nothing else changes; a cancelled dialog writes nothing.
void back_up_timetable(QWidget* parent, FileDialogs& dialogs, const GridControl& grid);

// 导入: the whole editor grid from a *.ZXB file chosen in an open dialog. A file
// that is not such a grid leaves the grid as it was; once a file was chosen the
// timetable counts as modified either way.
void import_timetable(QWidget* parent, FileDialogs& dialogs, ProgramState& state,
                      GridControl& grid);
