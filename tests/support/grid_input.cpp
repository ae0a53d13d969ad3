/*
 * Drives a GridControl as a user would, so tests take the same path as real input. click_cell
 * sends a press and a release to the viewport at a cell's centre. The other two functions open the
 * cell's editor with edit(), set its value and commit it. They then flush deferred deletions, so
 * the closed editor is gone before the caller looks at the grid.
 */
#include "support/grid_input.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/grid_control.h"

void click_cell(GridControl& grid, int row, int column) {
    // The centre of the cell's rectangle in viewport coordinates; the global position comes from
    // mapToGlobal.
    const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    // No button is held any more once the button is released, so the buttons argument is NoButton.
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
}

void choose_in_drop_down(GridControl& grid, int row, int column, const QString& text) {
    const QModelIndex cell = grid.model()->index(row, column);
    grid.edit(cell);
    auto* box = qobject_cast<QComboBox*>(grid.indexWidget(cell));
    ASSERT_NE(box, nullptr);
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    box->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, which Qt emits only on a user's choice, so it is
    // emitted here for the handlers that commit on it.
    Q_EMIT box->activated(index);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool type_in_cell(GridControl& grid, int row, int column, const QString& text) {
    const QModelIndex cell = grid.model()->index(row, column);
    grid.edit(cell);
    auto* line = qobject_cast<QLineEdit*>(grid.indexWidget(cell));
    // Returns false without typing when the cell's editor is no QLineEdit or no editor opened.
    if (!line) return false;
    line->setText(text);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(line, &enter);
    QApplication::processEvents();  // the editor commits through a queued call
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return true;
}
