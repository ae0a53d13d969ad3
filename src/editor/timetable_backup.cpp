#include "editor/timetable_backup.h"

#include "core/grid_control.h"
#include "core/grid_file.h"
#include "core/program_state.h"
#include "editor/timetable_grid.h"
#include "platform/file_dialogs.h"

namespace {
// Both letter cases: the files are found as on a file system that ignores case.
const FileDialogRequest backup_file{QString(), QStringLiteral("作息表文件 (*.ZXB *.zxb)"),
                                    QStringLiteral("ZXB"), QString()};
}  // namespace

void back_up_timetable(QWidget* parent, FileDialogs& dialogs, const GridControl& grid) {
    const QString path = dialogs.save(parent, backup_file);
    if (path.isEmpty()) return;
    grid.save_to_file(path);
}

void import_timetable(QWidget* parent, FileDialogs& dialogs, ProgramState& state,
                      GridControl& grid) {
    const QString path = dialogs.open(parent, backup_file);
    if (path.isEmpty()) return;
    const std::optional<GridSnapshot> loaded = grid_file::load(path);
    if (loaded && timetable_grid::is_timetable_grid(*loaded)) {
        grid.restore(*loaded);
        // The file keeps texts and ticks, not the look: the cells are centred again.
        grid.set_style(0, 0, grid.row_count() - 1, grid.column_count() - 1,
                       timetable_grid::cell_style);
    }
    state.timetable_modified = 1;
}
