/*
 * Lays a second table view over the top of the grid's viewport, working on the grid's own model
 * and showing only row 0. The grid's scroll bar, header resizes and model changes are passed on to
 * follow_grid or to matching setters, so the widths and the sideways position track the grid.
 * Mouse and wheel input on this view is turned back to the grid.
 */
#include "core/frozen_header_row.h"

#include "core/grid_control.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>

FrozenHeaderRow::FrozenHeaderRow(GridControl& grid) : QTableView(&grid), grid_(grid) {
    setObjectName(QStringLiteral("frozen_header_row"));
    setModel(grid.model());
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setFocusPolicy(Qt::NoFocus);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setShowGrid(grid.showGrid());
    setFrameShape(QFrame::NoFrame);
    // The skins frame every table view: this one lies inside the grid's frame.
    setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    // Puts the grid's viewport below this view, so the header row paints on top of the rows
    // scrolled under it.
    grid.viewport()->stackUnder(this);

    connect(grid.horizontalScrollBar(), &QScrollBar::valueChanged, horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int column, int, int width) { setColumnWidth(column, width); });
    connect(grid.verticalHeader(), &QHeaderView::sectionResized, this, [this](int row) {
        // Only a change in row 0's height changes this view's height.
        if (row == 0) follow_grid();
    });
    for (auto changed :
         {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved,
          &QAbstractItemModel::columnsInserted, &QAbstractItemModel::columnsRemoved}) {
        connect(grid.model(), changed, this, &FrozenHeaderRow::follow_grid);
    }
    // A reset may change both the row count and the column count, so everything is taken again.
    connect(grid.model(), &QAbstractItemModel::modelReset, this, &FrozenHeaderRow::follow_grid);
    follow_grid();
}

void FrozenHeaderRow::follow_grid() {
    const bool has_header = grid_.rowCount() > 0;
    setVisible(has_header);
    // With no rows the view is hidden and keeps the sizes it had.
    if (!has_header) return;
    for (int column = 0; column < grid_.columnCount(); ++column)
        setColumnWidth(column, grid_.columnWidth(column));
    setRowHeight(0, grid_.rowHeight(0));
    const QRect view = grid_.viewport()->geometry();
    setGeometry(view.left(), view.top(), view.width(), grid_.rowHeight(0));
    // Vertical scrolling is held at 0 so that row 0 is the row shown; the view is only as tall as
    // row 0.
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(grid_.horizontalScrollBar()->value());
}

void FrozenHeaderRow::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && event->button() == Qt::LeftButton)
        Q_EMIT grid_.header_clicked(index.column());
    // Not passed to QTableView, so no cell here becomes current; the event is accepted so that it
    // goes no further.
    event->accept();
}

// Swallowed, so a double click on the header row does nothing.
void FrozenHeaderRow::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void FrozenHeaderRow::wheelEvent(QWheelEvent* event) {
    // Sent to the grid's viewport, where the grid's own wheel handling scrolls its rows.
    QApplication::sendEvent(grid_.viewport(), event);
}
