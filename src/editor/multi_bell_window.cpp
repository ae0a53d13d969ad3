#include "editor/multi_bell_window.h"

#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "editor/timetable_editor_window.h"
#include "editor/timetable_grid.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace {

// The boxes only choose (an entry always has two parts); a box without the
// bell it starts on shows that name and gives it.
void fill_box(QComboBox& box, const QStringList& names) {
    box.addItems(names);
    box.setCurrentIndex(box.findText(box.placeholderText()));
}

QString shown_text(const QComboBox& box) {
    return box.currentIndex() >= 0 ? box.currentText() : box.placeholderText();
}

}  // namespace

// Not a child of the editor: a child window would be disabled along with it.
MultiBellWindow::MultiBellWindow(TimetableEditorWindow& editor)
    : state_(editor.main_window().state()), editor_(&editor) {
    ui.setupUi(this);
    setFixedSize(size());
    setAttribute(Qt::WA_DeleteOnClose);
    fill_box(*ui.组合框1, state_.bell_names.items());
    fill_box(*ui.组合框2, state_.bell_names.items());
    connect(ui.按钮1, &QPushButton::clicked, this, &MultiBellWindow::confirm);
}

void MultiBellWindow::confirm() {
    const QString entry = shown_text(*ui.组合框1) + u'+' + shown_text(*ui.组合框2);
    if (editor_)
        editor_->ui.高级表格1->set_text(state_.selected_grid_row, timetable_grid::bell_column, entry);
    close();
}

void MultiBellWindow::closeEvent(QCloseEvent* event) {
    if (editor_) {
        GridControl& grid = *editor_->ui.高级表格1;
        const int row = state_.selected_grid_row;
        if (grid.text(row, timetable_grid::bell_column) == timetable_grid::multi_bell_marker)
            grid.set_text(row, timetable_grid::bell_column, state_.bell_cell_before);
        editor_->setEnabled(true);
    }
    event->accept();
}

void MultiBellWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
