#pragma once

#include "core/grid_file.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTableWidget>

#include <memory>
#include <vector>

class FrozenHeaderRow;

// Cells made ready away from the grid, on any thread, and put into a grid in
// one sweep; or the cells a grid let go of, to be freed elsewhere. Handed from
// thread to thread whole, never shared.
class GridCells {
public:
    GridCells() = default;
    GridCells(GridCells&&) noexcept = default;
    GridCells& operator=(GridCells&&) noexcept = default;
    ~GridCells();

    // A text cell per text, as a text column's data rows hold it (capped_cell_text).
    static GridCells text_cells(const QList<QString>& texts);

    int size() const { return static_cast<int>(items_.size()); }
    // first_row + i for the first cell of each text, the cells being rows first_row on.
    QList<int> rows_of_distinct_texts(int first_row) const;

private:
    friend class GridControl;
    std::vector<std::unique_ptr<QTableWidgetItem>> items_;
};

// The advanced grid control of the windows. Row 0 is the header row: ordinary text
// cells that count in the row count; a click on it is a header click and never
// moves the cursor. Rows and columns count from 0; reads outside the grid give
// "", unticked and white, writes outside it are ignored.
//
// Writes made by the program never raise the user events: cell_changed_by_user
// and cursor_moved come only from the user's own edits and moves.
class GridControl : public QTableWidget {
    Q_OBJECT
    // The header row's colours. The skin's style sheet sets them, so that the row
    // stays readable on dark skins as well as light ones.
    Q_PROPERTY(QColor header_background READ header_background WRITE set_header_background)
    Q_PROPERTY(QColor header_text READ header_text WRITE set_header_text)
public:
    using ColumnKind = GridColumnKind;

    explicit GridControl(QWidget* parent = nullptr);
    ~GridControl() override;

    int row_count() const { return rowCount(); }
    // A larger count appends empty rows at the end, a smaller one cuts rows off the end.
    void set_row_count(int rows);
    int column_count() const { return columnCount(); }
    void set_column_count(int columns);
    // Every row and cell cleared; the columns keep their kinds and widths.
    void reset();
    // reset(), the data rows' cells handed back rather than freed: freeing a
    // whole timetable's cells is more work than filling the grid again.
    GridCells reset_handing_back_cells();

    // Holds the text as capped_cell_text cuts it.
    void set_text(int row, int column, const QString& text);
    // cells[i], made beforehand, into (first_row + i, column), as far as the
    // grid reaches, read as set_text would leave them, with the view told once:
    // a whole timetable fills in one sweep.
    void set_column_cells(int first_row, int column, GridCells cells);
    QString text(int row, int column) const;
    void set_checked(int row, int column, bool ticked);
    bool checked(int row, int column) const;

    // Windows colour values (r + 256 g + 65536 b) over rows top..bottom, columns left..right.
    void set_background(int top, int left, int bottom, int right, int colour);
    int background(int row, int column) const;
    // The cells back to the grid's own background, which reads as white.
    void clear_background(int top, int left, int bottom, int right);
    // Style 2 centres the cell texts; any other value puts them back to the left.
    void set_style(int top, int left, int bottom, int right, int style);

    // A drop-down column takes a copy of the item list as it stands now.
    void set_column_kind(int column, ColumnKind kind);
    ColumnKind column_kind(int column) const;
    QStringList column_items(int column) const;
    // Widths are in the grid's own unit, a little over a pixel: the 60 units the
    // main grid gives a time of day hold "00:00:00" in the window's font, and the
    // 350 units of the system-tasks grid, with a column of the default width, fit
    // inside its 464 pixels.
    static constexpr double pixels_per_width_unit = 1.05;
    // The width of a column that was given none.
    static constexpr int default_width = 60;
    // No column is narrower, so that none vanishes.
    static constexpr int narrowest_width = 10;
    void set_column_width(int column, int width);
    int column_width(int column) const;
    // Widens `column` so that its widest text shows whole, never below `least`
    // units, and never so far that the columns outgrow the view beside a
    // vertical scroll bar: past that the column takes what room is left.
    // `rows` hold every text of the column that needs measuring (found
    // beforehand, as GridCells::rows_of_distinct_texts does).
    void fit_column_to_rows(int column, int least, const QList<int>& rows);

    QColor header_background() const { return header_background_; }
    void set_header_background(const QColor& colour);
    QColor header_text() const { return header_text_; }
    void set_header_text(const QColor& colour);

    void clear_items();
    void add_item(const QString& item);
    QStringList items() const { return items_; }

    // Raises no cursor_moved: only the user's moves do.
    void move_cursor(int row, int column);
    int cursor_row() const { return currentRow(); }

    // From now on the header row stays in view while the data rows scroll
    // under it, and the cursor's row is never hidden beneath it.
    void keep_header_row_in_view();
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

    // Data rows only (1..row count): the header row is never moved or deleted.
    void insert_row_at(int index);
    void delete_row_at(int index);

    // The whole grid as the grid file holds it, and back: a caller can look at a
    // loaded file before it replaces the grid. Widths go in pixels. A restored
    // width that would cut the column's header text, or take more than a third
    // of the grid's view, is not taken: the column keeps the width it had.
    GridSnapshot snapshot() const;
    void restore(const GridSnapshot& grid);
    bool save_to_file(const QString& path) const;
    // A file that is not a complete grid file leaves the grid as it was.
    bool load_from_file(const QString& path);

Q_SIGNALS:
    void cell_about_to_be_edited(int row, int column);
    void cell_changed_by_user(int row, int column);
    void cursor_moved(int row, int column);
    void drop_down_chosen(int row, int column, const QString& text);
    void header_clicked(int column);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void updateGeometries() override;

private:
    class SystemWrite;

    bool contains(int row, int column) const;
    // The pixels a column needs to show the cell's text whole, as the view measures it.
    int width_to_show(int row, int column) const;
    // The widest width_to_show of `rows` in `column`.
    int widest_to_show(int column, const QList<int>& rows) const;
    // The width the columns have while a vertical scroll bar shows.
    int view_width() const;
    // The cell's item, created on demand (holding `text`) with the flags its row and
    // column call for.
    QTableWidgetItem* cell(int row, int column, const QString& text = QString());
    void shape_cell(QTableWidgetItem* item, int row, int column);
    void shape_rows(int first, int last);
    void colour_header_cell(QTableWidgetItem* item) const;
    void recolour_header_row();

    QStringList items_;
    QHash<int, ColumnKind> kinds_;
    QHash<int, QStringList> column_items_;
    int system_writes_ = 0;
    FrozenHeaderRow* frozen_header_ = nullptr;
    QColor header_background_{240, 240, 240};  // button face grey, until a skin says
    QColor header_text_{Qt::black};
};
