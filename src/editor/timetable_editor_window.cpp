#include "editor/timetable_editor_window.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "core/rewrite_table.h"
#include "editor/bell_editor_window.h"
#include "editor/multi_bell_window.h"
#include "editor/timetable_backup.h"
#include "editor/timetable_grid.h"
#include "editor/weekday_select_all.h"
#include "platform/windows_colour.h"

#include <QKeyEvent>

using namespace timetable_grid;

TimetableEditorWindow::TimetableEditorWindow(MainWindow& main)
    : QWidget(&main, Qt::Window), main_(main), state_(main.state()) {
    ui.setupUi(this);
    setFixedSize(size());
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);

    state_.timetable_modified = 0;
    state_.selected_grid_row = 1;
    GridControl& grid = *ui.高级表格1;
    grid.keep_header_row_in_view();
    prepare(grid, state_.timetable_row_count);
    fill_bell_choices();
    fill_rows(grid, state_);
    // The grid's own cursor starts where selected_grid_row says, without the
    // cursor-moved handling, so that no row is painted before the user moves.
    grid.move_cursor(1, time_column);

    connect(ui.异形框1, &QPushButton::clicked, this, &TimetableEditorWindow::add_row);
    connect(ui.异形框3, &QPushButton::clicked, this, &TimetableEditorWindow::insert_row);
    connect(ui.异形框2, &QPushButton::clicked, this, &TimetableEditorWindow::delete_row);
    connect(ui.异形框4, &QPushButton::clicked, this, &QWidget::close);
    connect(&grid, &GridControl::cell_changed_by_user, this,
            [this] { state_.timetable_modified = 1; });
    connect(&grid, &GridControl::cursor_moved, this, &TimetableEditorWindow::cursor_moved);
    connect(&grid, &GridControl::header_clicked, this,
            [this, &grid](int column) { mark_weekday_column(state_, grid, column); });
    connect(&grid, &GridControl::drop_down_chosen, this,
            [this](int, int, const QString& text) { drop_down_chosen(text); });
    connect(ui.选择框1, &QCheckBox::clicked, this,
            [this, &grid](bool ticked) { select_all_weekday(state_, grid, ticked); });
    connect(ui.异形框5, &QPushButton::clicked, this, [this, &grid] {
        back_up_timetable(this, main_.services().file_dialogs, grid);
    });
    connect(ui.异形框6, &QPushButton::clicked, this, [this, &grid] {
        import_timetable(this, main_.services().file_dialogs, state_, grid);
    });
    connect(ui.异形框7, &QPushButton::clicked, this,
            [this] { (new BellEditorWindow(*this))->show(); });
}

TimetableEditorWindow::~TimetableEditorWindow() { delete chooser_; }

void TimetableEditorWindow::fill_bell_choices() {
    GridControl& grid = *ui.高级表格1;
    grid.clear_items();
    for (const QString& name : state_.bell_names.items()) grid.add_item(name);
    grid.add_item(multi_bell_marker);
    grid.set_column_kind(bell_column, GridControl::ColumnKind::drop_down);
}

void TimetableEditorWindow::repaint_rows(int green_row) {
    GridControl& grid = *ui.高级表格1;
    const int last = grid.row_count() - 1;
    grid.set_background(1, 0, last, column_count - 1, windows_colour::white);
    // The header row is never painted.
    if (green_row >= 1 && green_row <= last)
        grid.set_background(green_row, 0, green_row, column_count - 1, windows_colour::green);
}

void TimetableEditorWindow::add_row() {
    GridControl& grid = *ui.高级表格1;
    const int row = grid.row_count();
    grid.set_row_count(row + 1);
    grid.set_style(row, 0, row, column_count - 1, cell_style);
    repaint_rows(row);
    // The program's move is handled like the user's, so that 删除 right after
    // 添加 takes the new row.
    grid.move_cursor(row, time_column);
    cursor_moved();
    for (int column = first_day_column; column <= first_day_column + 4; ++column)
        grid.set_checked(row, column, true);
    state_.timetable_modified = 1;
}

void TimetableEditorWindow::insert_row() {
    GridControl& grid = *ui.高级表格1;
    const int row = state_.selected_grid_row;
    const int rows_before = grid.row_count();
    const int cursor_row = grid.cursor_row();
    const int cursor_column = grid.currentColumn();
    // The grid inserts only at a data row or just after the last one, never
    // before the header row or beyond the end.
    grid.insert_row_at(row);
    repaint_rows(row);
    if (grid.row_count() > rows_before) {
        grid.set_style(row, 0, row, column_count - 1, cell_style);
        for (int column = first_day_column; column <= first_day_column + 4; ++column)
            grid.set_checked(row, column, true);
        // The cursor keeps its place in the grid, on the new row, rather than
        // following the row that moved down.
        grid.move_cursor(cursor_row, cursor_column);
    }
    state_.timetable_modified = 1;
}

void TimetableEditorWindow::delete_row() {
    // The grid deletes only a data row: the header row and indices outside stay.
    ui.高级表格1->delete_row_at(state_.selected_grid_row);
    repaint_rows(state_.selected_grid_row);
    state_.timetable_modified = 1;
}

void TimetableEditorWindow::cursor_moved() {
    GridControl& grid = *ui.高级表格1;
    repaint_rows(-1);
    state_.selected_grid_row = grid.cursor_row();
    if (state_.selected_grid_row < 1) return;
    state_.bell_cell_before = grid.text(state_.selected_grid_row, bell_column);
    repaint_rows(state_.selected_grid_row);
}

void TimetableEditorWindow::drop_down_chosen(const QString& text) {
    if (text != multi_bell_marker) return;
    chooser_ = new MultiBellWindow(*this);
    chooser_->show();
    setEnabled(false);
}

QCoro::Task<> TimetableEditorWindow::save_and_close() {
    const QList<QStringList> rows = records(*ui.高级表格1);
    // No edits while the save may wait for the database: they would be lost.
    setEnabled(false);
    // A reload would throw the user's edits away: the editor stays open, on the
    // row that could not be stored when one was refused, shown green before the
    // message names it.
    const TableReplacement saved = co_await rewrite_table(
        main_, this, QStringLiteral("铃声"), create_statement, rows, [this](int row, int field) {
            ui.高级表格1->move_cursor(row, field);
            cursor_moved();
        });
    setEnabled(true);
    if (!saved) co_return;
    if (rows.isEmpty()) {
        state_.timetable_times.clear();
        state_.timetable_bells.clear();
        state_.timetable_days.clear();
        state_.timetable_row_count = 0;
    }
    closing_.stored();
}

void TimetableEditorWindow::closeEvent(QCloseEvent* event) {
    closing_.close_event(event, state_.timetable_modified == 1, [this] { save_and_close(); });
}

void TimetableEditorWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

TimetableEditorWindow* open_timetable_editor(MainWindow& main) {
    auto* editor = new TimetableEditorWindow(main);
    editor->show();
    return editor;
}

void wire_timetable_editor(MainWindow& main) {
    QObject::connect(main.ui.异形框1, &QPushButton::clicked, &main,
                     [&main] { open_timetable_editor(main); });
}
