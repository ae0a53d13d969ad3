#pragma once

#include "ui_multi_bell_window.h"

#include <QPointer>
#include <QWidget>

class TimetableEditorWindow;
struct ProgramState;

// MultiBellWindow 多项铃声选铃: two bells joined by "+" for the bell cell of the
// editor's current row. Opened when the marker "铃1+铃2……" is chosen; the editor
// takes no input until it closes. However it closes, a cell still holding the
// marker gets its earlier text back and the editor is enabled again.
class MultiBellWindow : public QWidget {
    Q_OBJECT
public:
    explicit MultiBellWindow(TimetableEditorWindow& editor);

    Ui::MultiBellWindow ui;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void confirm();

    ProgramState& state_;
    QPointer<TimetableEditorWindow> editor_;
};
