#include "schedule/system_tasks_window.h"

#include <algorithm>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "core/rewrite_table.h"
#include "platform/windows_colour.h"
#include "schedule/task_grid.h"

using namespace task_grid;

SystemTasksWindow::SystemTasksWindow(MainWindow& main)
    : QWidget(&main, Qt::Window), main_(main), state_(main.state()) {
    ui.setupUi(this);
    setFixedSize(size());
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    move(50, 50);

    state_.tasks_modified = 0;
    GridControl& grid = *ui.高级表格1;
    fill(grid, state_);

    connect(ui.按钮1, &QPushButton::clicked, this, &SystemTasksWindow::add_row);
    connect(ui.按钮2, &QPushButton::clicked, this, &SystemTasksWindow::delete_row);
    connect(&grid, &GridControl::cursor_moved, this, [this](int row) {
        unmark_refused_task();
        if (row != -1) fill_task_item_choices();
    });
    connect(&grid, &GridControl::cell_about_to_be_edited, this,
            &SystemTasksWindow::fill_task_item_choices);
    connect(&grid, &GridControl::cell_changed_by_user, this, [this] { state_.tasks_modified = 1; });
}

void SystemTasksWindow::fill_task_item_choices() {
    GridControl& grid = *ui.高级表格1;
    grid.clear_items();
    for (const QString& item : item_choices(grid.text(grid.cursor_row(), event_column), state_))
        grid.add_item(item);
    grid.set_column_kind(item_column, GridControl::ColumnKind::drop_down);
}

void SystemTasksWindow::add_row() {
    GridControl& grid = *ui.高级表格1;
    const int row = grid.row_count();
    grid.set_row_count(row + 1);
    grid.set_style(row, 0, row, column_count - 1, cell_style);
}

void SystemTasksWindow::mark_refused_task(int row, int field) {
    unmark_refused_task();
    GridControl& grid = *ui.高级表格1;
    grid.move_cursor(row, field);
    fill_task_item_choices();
    grid.set_background(row, 0, row, column_count - 1, windows_colour::green);
    marked_row_ = row;
}

void SystemTasksWindow::unmark_refused_task() {
    if (marked_row_ < 0) return;
    ui.高级表格1->clear_background(marked_row_, 0, marked_row_, column_count - 1);
    marked_row_ = -1;
}

void SystemTasksWindow::delete_row() {
    GridControl& grid = *ui.高级表格1;
    const int row = grid.cursor_row();
    // The grid deletes only a data row: the header row and rows outside stay.
    grid.delete_row_at(row);
    // The cursor keeps its place, now on the row that moved up (or the new last
    // row), so that 删除 again takes the next task.
    const int cursor = std::min(row, grid.row_count() - 1);
    if (cursor >= 1) grid.move_cursor(cursor, grid.currentColumn() < 0 ? 0 : grid.currentColumn());
    state_.tasks_modified = 1;
}

QCoro::Task<> SystemTasksWindow::save_and_close() {
    const QList<QStringList> rows = records(*ui.高级表格1);
    // No edits while the save may wait for the database: they would be lost.
    setEnabled(false);
    // A reload would throw the user's edits away: the window stays open, on the
    // task that could not be stored when one was refused, shown green before
    // the message names it.
    const TableReplacement saved =
        co_await rewrite_table(main_, this, QStringLiteral("系统任务"), create_statement, rows,
                               [this](int row, int field) { mark_refused_task(row, field); });
    setEnabled(true);
    if (!saved) co_return;
    if (rows.isEmpty()) {
        for (TextArray* tasks : {&state_.task_events, &state_.task_repeats, &state_.task_dates,
                                 &state_.task_times, &state_.task_items})
            tasks->clear();
    }
    closing_.stored();
}

void SystemTasksWindow::closeEvent(QCloseEvent* event) {
    closing_.close_event(event, state_.tasks_modified == 1, [this] { save_and_close(); });
}

void wire_system_tasks_window(MainWindow& main) {
    const auto open = [&main] { (new SystemTasksWindow(main))->show(); };
    QObject::connect(main.ui.按钮3, &QPushButton::clicked, &main, open);
    QObject::connect(main.ui.action_system_tasks, &QAction::triggered, &main, open);
}
