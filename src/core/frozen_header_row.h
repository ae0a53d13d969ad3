#pragma once

#include <QTableView>

class GridControl;

// A grid's header row drawn over the top of its view, so that it stays in view
// while the data rows scroll under it. It shows the grid's own cells, keeps the
// grid's column widths and sideways scrolling, and hands a click on it to the
// grid as a header click; the wheel over it scrolls the grid.
class FrozenHeaderRow : public QTableView {
    Q_OBJECT
public:
    explicit FrozenHeaderRow(GridControl& grid);

    // Takes the grid's column widths, row 0's height and the width of its view.
    void follow_grid();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    GridControl& grid_;
};
