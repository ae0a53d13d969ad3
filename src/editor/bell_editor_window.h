#pragma once

#include "ui_bell_editor_window.h"

#include <QWidget>

class TimetableEditorWindow;
struct ProgramState;
struct FileDialogs;
struct MessageBoxes;

// BellEditorWindow 铃声编辑, modal over the timetable editor: lists the real bells
// of bell_names and adds or deletes bell files in the bell folder. bell_names
// changes at once, the four special words always last, and the editor's bell
// drop-down follows. A bell whose file could not be copied is not added: the
// user is told instead.
class BellEditorWindow : public QWidget {
    Q_OBJECT
public:
    explicit BellEditorWindow(TimetableEditorWindow& editor);

    Ui::BellEditorWindow ui;

private:
    void add_bell();
    void delete_bell();

    TimetableEditorWindow& editor_;
    ProgramState& state_;
    FileDialogs& dialogs_;
    MessageBoxes& message_boxes_;
};
