#pragma once

#include "ui_timetable_editor_window.h"

#include "core/close_after_save.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class MainWindow;
class MultiBellWindow;
struct ProgramState;

// TimetableEditorWindow 作息表编辑: the weekly timetable as a nine-column grid,
// filled from the in-memory timetable. Nothing is written while it is open: on
// closing after a change (保存, close box or Esc) the user confirms, table 铃声 is
// rewritten from the grid, and the program reloads. When the user confirms but
// the table cannot be stored, the window stays open with every edit and nothing
// is reloaded. While the save waits for a database another program holds, the
// window takes no input.
class TimetableEditorWindow : public QWidget {
    Q_OBJECT
public:
    // Modal over the main window; destroyed when it closes.
    explicit TimetableEditorWindow(MainWindow& main);
    ~TimetableEditorWindow() override;

    MainWindow& main_window() { return main_; }

    // The bell drop-down: every bell name, then the marker "铃1+铃2……".
    void fill_bell_choices();

    Ui::TimetableEditorWindow ui;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void add_row();
    void insert_row();
    void delete_row();
    void cursor_moved();
    // Every data row white, then `green_row` green when it is a data row.
    void repaint_rows(int green_row);
    void drop_down_chosen(const QString& text);
    // Stores the grid and, once it is stored, reloads and closes.
    QCoro::Task<> save_and_close();

    MainWindow& main_;
    ProgramState& state_;
    QPointer<MultiBellWindow> chooser_;
    CloseAfterSave closing_{*this, main_};
};

// 异形框1 "编辑查看": opens a new editor over the main window.
TimetableEditorWindow* open_timetable_editor(MainWindow& main);
void wire_timetable_editor(MainWindow& main);
