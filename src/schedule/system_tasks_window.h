#pragma once

#include "core/close_after_save.h"

#include <QCoroTask>
#include <QWidget>

#include "ui_system_tasks_window.h"

class MainWindow;
struct ProgramState;

// SystemTasksWindow 系统任务: the system tasks as a five-column grid, filled from
// the tasks in memory. Nothing is written while it is open: on closing after a
// change the user confirms, table 系统任务 is rewritten from the grid, and the
// program reloads. When the user confirms but the table cannot be stored, the
// window stays open with every edit and nothing is reloaded. While the save
// waits for a database another program holds, the window takes no input.
class SystemTasksWindow : public QWidget {
    Q_OBJECT
public:
    // Modal over the main window, first shown at 50,50; destroyed when it closes.
    explicit SystemTasksWindow(MainWindow& main);

    // The 项目 drop-down rebuilt for the action of the cursor row.
    void fill_task_item_choices();

    Ui::SystemTasksWindow ui;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void add_row();
    void delete_row();
    // The task a save refused: the cursor on its cell, the row green until the
    // user moves on.
    void mark_refused_task(int row, int field);
    void unmark_refused_task();
    // Stores the grid and, once it is stored, reloads and closes.
    QCoro::Task<> save_and_close();

    MainWindow& main_;
    ProgramState& state_;
    int marked_row_ = -1;
    CloseAfterSave closing_{*this, main_};
};

// 按钮3 "系统任务" and the menu item 系统任务 of the main window open the window.
void wire_system_tasks_window(MainWindow& main);
