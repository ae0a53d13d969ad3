#pragma once

// How a grid's columns sit in the view its window gives it.

#include "core/grid_control.h"

#include <QScrollBar>
#include <QStringList>

namespace grid_view {

// The width of the grid's view while its vertical scroll bar shows: every
// column must fit in it to be seen whatever the number of rows.
inline int width_beside_scroll_bar(const GridControl& grid) {
    return grid.width() - 2 * grid.frameWidth() - grid.verticalScrollBar()->sizeHint().width();
}

inline int columns_width(const GridControl& grid) {
    int width = 0;
    for (int column = 0; column < grid.column_count(); ++column) width += grid.columnWidth(column);
    return width;
}

// The given columns whose texts or ticks, as the grid draws them in its font,
// need more room than the column has: "column: needed > width" each.
inline QStringList cut_columns(const GridControl& grid, const QList<int>& columns) {
    QStringList out;
    const QAbstractItemView& view = grid;
    for (int column : columns) {
        const int needed = view.sizeHintForColumn(column);
        if (needed > grid.columnWidth(column))
            out << QStringLiteral("%1: %2 > %3")
                       .arg(column)
                       .arg(needed)
                       .arg(grid.columnWidth(column));
    }
    return out;
}

}  // namespace grid_view
