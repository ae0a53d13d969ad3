#include "support/grid_input.h"

#include "core/grid_control.h"

#include <QApplication>
#include <QMouseEvent>

void click_cell(GridControl& grid, int row, int column) {
    const QPoint at = grid.visualRect(grid.model()->index(row, column)).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
}
