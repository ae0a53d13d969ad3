/*
 * Implements GridControl, a QTableWidget whose row 0 is a bold, coloured header row that takes no
 * cursor, no edit and no selection. Its columns can be text, check-box or drop-down columns, and
 * widths are kept in a unit scaled by pixels_per_width_unit. Every write made by the program runs
 * under a SystemWrite guard, so itemChanged and currentCellChanged reach cell_changed_by_user and
 * cursor_moved only for the user's own changes. GridCells carries items built without a grid,
 * which set_column_cells moves in while the model is blocked. snapshot and restore turn the grid
 * into a GridSnapshot and back, for grid_file.
 */
#include "core/grid_control.h"

#include "core/frozen_header_row.h"
#include "core/grid_delegate.h"
#include "platform/windows_colour.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>

#include <algorithm>
#include <functional>

// Marks the program's own writes, which must not look like the user's.
class GridControl::SystemWrite {
public:
    // A count rather than a flag: when guards nest, as when restore calls set_column_count, the
    // count stays above zero until the outermost guard ends.
    explicit SystemWrite(GridControl& grid) : grid_(grid) { ++grid_.system_writes_; }
    ~SystemWrite() { --grid_.system_writes_; }
    SystemWrite(const SystemWrite&) = delete;
    SystemWrite& operator=(const SystemWrite&) = delete;

private:
    GridControl& grid_;
};

GridCells::~GridCells() = default;

GridCells GridCells::text_cells(const QList<QString>& texts) {
    GridCells cells;
    cells.items_.reserve(texts.size());
    for (const QString& text : texts) {
        // As shape_cell leaves a text column's data cell.
        auto item = std::make_unique<QTableWidgetItem>(capped_cell_text(text));
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
        cells.items_.push_back(std::move(item));
    }
    return cells;
}

// Gives the row of the first cell of each distinct text, offset by first_row; a missing item
// counts as the empty text. For the texts a, b, a with first_row 1 the result is 1 and 2.
QList<int> GridCells::rows_of_distinct_texts(int first_row) const {
    QList<int> rows;
    QSet<QString> seen;
    for (int i = 0; i < size(); ++i) {
        const QString text = items_[i] ? items_[i]->text() : QString();
        if (seen.contains(text)) continue;
        seen.insert(text);
        rows.append(first_row + i);
    }
    return rows;
}

GridControl::GridControl(QWidget* parent) : QTableWidget(parent) {
    // Both headers are hidden because row 0 of the data serves as the header.
    horizontalHeader()->hide();
    verticalHeader()->hide();
    // The callers paint the current row themselves; a selection would hide their colours.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setItemDelegate(new GridDelegate(*this));
    // Widths are given in the callers' unit; in pixels they become that value times
    // pixels_per_width_unit, rounded.
    horizontalHeader()->setMinimumSectionSize(qRound(narrowest_width * pixels_per_width_unit));
    horizontalHeader()->setDefaultSectionSize(qRound(default_width * pixels_per_width_unit));

    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Only changes made while no SystemWrite is alive count as the user's.
        if (system_writes_ == 0) Q_EMIT cell_changed_by_user(item->row(), item->column());
    });
    connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int column, int, int) {
        if (system_writes_ == 0) Q_EMIT cursor_moved(row, column);
    });
}

GridControl::~GridControl() {
    // Before the model goes with the other children: its last signals reach the header row.
    delete frozen_header_;
}

bool GridControl::contains(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount();
}

// Sets a cell's flags from its position. Row 0 is only enabled and is bold; a data cell of a
// check-box column is checkable; any other data cell is editable. A check state is added where a
// tick belongs and removed everywhere else, so a column changed to or from check_box shows the
// right thing.
void GridControl::shape_cell(QTableWidgetItem* item, int row, int column) {
    const bool tick = row > 0 && column_kind(column) == ColumnKind::check_box;
    if (row == 0) {
        item->setFlags(Qt::ItemIsEnabled);
        QFont font = item->font();
        font.setBold(true);
        item->setFont(font);
    } else if (tick) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    } else {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
    const bool has_tick = item->data(Qt::CheckStateRole).isValid();
    if (tick && !has_tick) item->setCheckState(Qt::Unchecked);
    if (!tick && has_tick) item->setData(Qt::CheckStateRole, QVariant());
}

// A cell that already exists is returned unchanged, even when its text differs from `text`. Only a
// new cell takes `text`, its shape and, in row 0, the header colours.
QTableWidgetItem* GridControl::cell(int row, int column, const QString& text) {
    if (QTableWidgetItem* existing = item(row, column)) return existing;
    // Filled before it joins the grid: one change for the view instead of several.
    auto* created = new QTableWidgetItem(text);
    shape_cell(created, row, column);
    if (row == 0) colour_header_cell(created);
    setItem(row, column, created);
    return created;
}

// Row 0 and the check-box columns get a cell in every position, so the header can be coloured and
// a tick can show. Other columns only reshape the cells that exist, and empty positions stay
// without items. The rows are clipped to 0..rowCount()-1.
void GridControl::shape_rows(int first, int last) {
    for (int row = qMax(first, 0); row <= last && row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            if (row == 0 || column_kind(column) == ColumnKind::check_box) {
                shape_cell(cell(row, column), row, column);
            } else if (QTableWidgetItem* existing = item(row, column)) {
                shape_cell(existing, row, column);
            }
        }
    }
}

void GridControl::colour_header_cell(QTableWidgetItem* item) const {
    item->setBackground(header_background_);
    item->setForeground(header_text_);
}

// Only row 0, and only its existing cells; a cell made later takes the colours in cell().
void GridControl::recolour_header_row() {
    const SystemWrite guard(*this);
    for (int column = 0; rowCount() > 0 && column < columnCount(); ++column) {
        if (QTableWidgetItem* existing = item(0, column)) colour_header_cell(existing);
    }
}

void GridControl::set_header_background(const QColor& colour) {
    header_background_ = colour;
    recolour_header_row();
}

void GridControl::set_header_text(const QColor& colour) {
    header_text_ = colour;
    recolour_header_row();
}

// Only the rows added after `before` are shaped, and shrinking shapes nothing. Growing from 3 to 5
// rows shapes rows 3 and 4; growing from 0 to 5 shapes rows 0 to 4, which includes the header.
void GridControl::set_row_count(int rows) {
    const SystemWrite guard(*this);
    const int before = rowCount();
    setRowCount(qMax(rows, 0));
    shape_rows(before, rowCount() - 1);
}

void GridControl::set_column_count(int columns) {
    const SystemWrite guard(*this);
    setColumnCount(qMax(columns, 0));
    // The kinds and drop-down lists of columns that no longer exist are dropped, so a column added
    // later starts as a text column.
    for (int column : kinds_.keys()) {
        if (column >= columnCount()) kinds_.remove(column);
    }
    for (int column : column_items_.keys()) {
        if (column >= columnCount()) column_items_.remove(column);
    }
    // Every row is reshaped, so that each new column gets its header cell in row 0.
    shape_rows(0, rowCount() - 1);
}

void GridControl::reset() {
    const SystemWrite guard(*this);
    setRowCount(0);
}

// Takes the cells of rows 1 and later out of the grid for the caller to own, then empties the
// grid.
GridCells GridControl::reset_handing_back_cells() {
    GridCells cells;
    {
        const SystemWrite guard(*this);
        // The rows go just after: the views hear of that instead.
        const QSignalBlocker quiet(model());
        // This is the data rows, rowCount() - 1, times the columns; qMax keeps an empty grid from
        // reserving a negative count.
        cells.items_.reserve(static_cast<size_t>(qMax(rowCount() - 1, 0)) * columnCount());
        // The header row's cells are few and hold fonts: they go here.
        for (int row = 1; row < rowCount(); ++row) {
            for (int column = 0; column < columnCount(); ++column) {
                if (QTableWidgetItem* taken = takeItem(row, column))
                    cells.items_.emplace_back(taken);
            }
        }
    }
    reset();
    return cells;
}

void GridControl::set_text(int row, int column, const QString& text) {
    if (!contains(row, column)) return;
    const SystemWrite guard(*this);
    // An outsized text is stored cut by capped_cell_text; a position outside the grid does
    // nothing.
    const QString held = capped_cell_text(text);
    // Passing `held` to cell() and then calling setText covers both a new cell and an existing
    // one.
    cell(row, column, held)->setText(held);
}

void GridControl::set_column_cells(int first_row, int column, GridCells cells) {
    const int first = qMax(first_row, 0);
    // The last row is the smaller of the cells' end and the grid's end. Five cells from row 1 into
    // a 4-row grid fill rows 1 to 3, and the two cells left over go with `cells`. A negative
    // first_row drops the cells that would fall above row 0.
    const int last = qMin(first_row + cells.size(), rowCount()) - 1;
    if (last < first || column < 0 || column >= columnCount()) return;
    const SystemWrite guard(*this);
    {
        const QSignalBlocker quiet(model());
        // The cells come shaped as a text column's data cells.
        const bool shaped = column_kind(column) == ColumnKind::text;
        for (int row = first; row <= last; ++row) {
            QTableWidgetItem* made = cells.items_[row - first_row].release();
            // Cells from text_cells already have a text column's shape, so only row 0 and columns
            // of other kinds are reshaped.
            if (row == 0 || !shaped) shape_cell(made, row, column);
            if (row == 0) colour_header_cell(made);
            setItem(row, column, made);
        }
    }
    // One dataChanged for the whole run stands in for the signals the blocker held back, so the
    // view updates those rows together.
    Q_EMIT model()->dataChanged(model()->index(first, column), model()->index(last, column));
}

QString GridControl::text(int row, int column) const {
    const QTableWidgetItem* existing = item(row, column);
    return existing ? existing->text() : QString();
}

void GridControl::set_checked(int row, int column, bool ticked) {
    // Row 0 and columns that are not check-box columns take no tick.
    if (!contains(row, column) || row == 0 || column_kind(column) != ColumnKind::check_box) return;
    const SystemWrite guard(*this);
    cell(row, column)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

bool GridControl::checked(int row, int column) const {
    const QTableWidgetItem* existing = item(row, column);
    return existing && row > 0 && column_kind(column) == ColumnKind::check_box &&
           existing->checkState() == Qt::Checked;
}

void GridControl::set_background(int top, int left, int bottom, int right, int colour) {
    const SystemWrite guard(*this);
    // `colour` is an integer converted through windows_colour. Cells are created where they are
    // missing, so the colour also shows on empty positions; the range is inclusive and clipped to
    // the grid.
    const QBrush brush(windows_colour::to_qcolor(colour));
    for (int row = qMax(top, 0); row <= bottom && row < rowCount(); ++row) {
        for (int column = qMax(left, 0); column <= right && column < columnCount(); ++column) {
            cell(row, column)->setBackground(brush);
        }
    }
}

int GridControl::background(int row, int column) const {
    const QTableWidgetItem* existing = item(row, column);
    // A missing cell, or one without a brush of its own, reads as windows_colour::white.
    if (!existing || existing->background().style() == Qt::NoBrush) return windows_colour::white;
    return windows_colour::from_qcolor(existing->background().color());
}

void GridControl::clear_background(int top, int left, int bottom, int right) {
    const SystemWrite guard(*this);
    for (int row = qMax(top, 0); row <= bottom && row < rowCount(); ++row) {
        for (int column = qMax(left, 0); column <= right && column < columnCount(); ++column) {
            // Only existing cells are cleared, and empty positions stay without items.
            if (QTableWidgetItem* existing = item(row, column)) existing->setBackground(QBrush());
        }
    }
}

void GridControl::set_style(int top, int left, int bottom, int right, int style) {
    const SystemWrite guard(*this);
    const Qt::Alignment alignment =
        style == 2 ? Qt::Alignment(Qt::AlignCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
    for (int row = qMax(top, 0); row <= bottom && row < rowCount(); ++row) {
        for (int column = qMax(left, 0); column <= right && column < columnCount(); ++column) {
            cell(row, column)->setTextAlignment(alignment);
        }
    }
}

void GridControl::set_column_kind(int column, ColumnKind kind) {
    if (column < 0 || column >= columnCount()) return;
    const SystemWrite guard(*this);
    kinds_[column] = kind;
    if (kind == ColumnKind::drop_down) {
        // The drop-down column copies the item list as it is at this call, so later add_item calls
        // do not change it.
        column_items_[column] = items_;
    } else {
        column_items_.remove(column);
    }
    // A check-box column gets a cell in every data row so that its tick shows; other kinds only
    // reshape existing cells, which clears any tick. Row 0 keeps its shape.
    for (int row = 1; row < rowCount(); ++row) {
        if (kind == ColumnKind::check_box) {
            cell(row, column);
        } else if (QTableWidgetItem* existing = item(row, column)) {
            shape_cell(existing, row, column);
        }
    }
}

GridControl::ColumnKind GridControl::column_kind(int column) const {
    return kinds_.value(column, ColumnKind::text);
}

QStringList GridControl::column_items(int column) const { return column_items_.value(column); }

void GridControl::set_column_width(int column, int width) {
    if (column < 0 || column >= columnCount()) return;
    // A width of 60 becomes qRound(60 * pixels_per_width_unit) pixels; a negative width counts as
    // 0.
    setColumnWidth(column, qRound(qMax(width, 0) * pixels_per_width_unit));
}

int GridControl::column_width(int column) const {
    // Converting through pixels can differ by rounding from the value set_column_width was given.
    return qRound(columnWidth(column) / pixels_per_width_unit);
}

int GridControl::width_to_show(int row, int column) const {
    const int text = sizeHintForIndex(model()->index(row, column)).width();
    return showGrid() ? text + 1 : text;  // the grid line takes a pixel of the column
}

int GridControl::view_width() const {
    // The vertical scroll bar's width is subtracted whether or not the bar shows.
    return width() - 2 * frameWidth() - verticalScrollBar()->sizeHint().width();
}

int GridControl::widest_to_show(int column, const QList<int>& rows) const {
    // The view's own measure lays a text out in full, many times the cost of its
    // advance. It differs from the advance by the cell's margins and a rounding,
    // so only the texts whose advance comes near the widest are measured so, one
    // of each advance. A text with a font of its own, a line break or a tab is
    // laid out otherwise, and is always measured.
    constexpr qreal rounding_pixels = 3;
    const QFontMetricsF metrics(font());
    QList<std::pair<qreal, int>> estimated;  // advance, row
    qreal widest_advance = 0;
    int needed = 0;
    for (int row : rows) {
        const QTableWidgetItem* cell = item(row, column);
        const QString shown = cell ? cell->text() : QString();
        // Row 0 is always measured in full, since it is drawn in bold.
        const bool plain = row > 0 && !(cell && cell->data(Qt::FontRole).isValid()) &&
                           std::none_of(shown.cbegin(), shown.cend(), [](QChar c) {
                               return c.unicode() < 0x20 || c == QChar::LineSeparator ||
                                      c == QChar::ParagraphSeparator;
                           });
        if (!plain) {
            needed = qMax(needed, width_to_show(row, column));
            continue;
        }
        const qreal advance = metrics.horizontalAdvance(shown);
        widest_advance = qMax(widest_advance, advance);
        estimated.append({advance, row});
    }
    // Sorted widest first, so the loop below can stop at the first advance that is more than
    // rounding_pixels under the widest.
    std::sort(estimated.begin(), estimated.end(), std::greater<>());
    qreal measured_advance = -1;
    for (const auto& [advance, row] : estimated) {
        if (advance < widest_advance - rounding_pixels) break;
        // Equal advances sit next to each other after the sort, so each is laid out once. With
        // advances 100, 99, 99 and 90, the 100 and one 99 are measured and the loop stops at 90,
        // which is below 97.
        if (advance == measured_advance) continue;
        measured_advance = advance;
        needed = qMax(needed, width_to_show(row, column));
    }
    return needed;
}

void GridControl::fit_column_to_rows(int column, int least, const QList<int>& rows) {
    if (column < 0 || column >= columnCount()) return;
    // Polished first, so the font and style used for measuring are the ones the grid will draw
    // with.
    ensurePolished();
    const int least_pixels = qRound(qMax(least, 0) * pixels_per_width_unit);
    const int needed = qMax(least_pixels, widest_to_show(column, rows));
    int room = view_width();
    for (int other = 0; other < columnCount(); ++other) {
        if (other != column) room -= columnWidth(other);
    }
    // `least` is in the callers' unit. The column gets the widest shown text of `rows`, but no
    // more than the view width left over by the other columns, and never less than `least`. With a
    // 400-pixel view, one other column of 60 and 500 needed, it gets 340, or least_pixels if that
    // is larger.
    setColumnWidth(column, qMax(qMin(needed, room), least_pixels));
}

void GridControl::clear_items() { items_.clear(); }

// The list reaches a column only when set_column_kind makes it a drop-down.
void GridControl::add_item(const QString& item) { items_.append(item); }

void GridControl::move_cursor(int row, int column) {
    if (!contains(row, column)) return;
    const SystemWrite guard(*this);
    // Moves the current cell without reporting cursor_moved.
    setCurrentCell(row, column);
}

void GridControl::keep_header_row_in_view() {
    // Only one header view is made; later calls do nothing.
    if (frozen_header_) return;
    // Row by row: a row that scrolls under the header row is the one just above the view.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    frozen_header_ = new FrozenHeaderRow(*this);
}

void GridControl::updateGeometries() {
    QTableWidget::updateGeometries();
    // Each layout pass of the grid also lays the header row out again over the new viewport.
    if (frozen_header_) frozen_header_->follow_grid();
}

void GridControl::scrollTo(const QModelIndex& index, ScrollHint hint) {
    QTableWidget::scrollTo(index, hint);
    if (!frozen_header_ || !index.isValid() || index.row() == 0) return;
    QScrollBar& rows = *verticalScrollBar();
    // After the base class scrolls, a row whose top would lie under the header row is brought down
    // one row at a time, until it clears the header or the scroll is at its top.
    while (rowViewportPosition(index.row()) < rowHeight(0) && rows.value() > rows.minimum())
        rows.setValue(rows.value() - 1);
}

void GridControl::insert_row_at(int index) {
    // Rows go in at 1..rowCount(), never above the header; an index of rowCount() appends.
    if (index < 1 || index > rowCount()) return;
    const SystemWrite guard(*this);
    insertRow(index);
    shape_rows(index, index);
}

void GridControl::delete_row_at(int index) {
    // Row 0 can never be deleted.
    if (index < 1 || index >= rowCount()) return;
    const SystemWrite guard(*this);
    removeRow(index);
}

// Cells are stored row by row, rowCount() times columnCount() of them. A data cell of a check-box
// column keeps only its tick; every other cell keeps its text, which is empty where no item
// exists. Widths are stored in pixels.
GridSnapshot GridControl::snapshot() const {
    GridSnapshot grid;
    grid.row_count = rowCount();
    for (int column = 0; column < columnCount(); ++column) {
        grid.columns.append({column_kind(column), columnWidth(column)});
    }
    grid.cells.reserve(rowCount() * columnCount());
    for (int row = 0; row < rowCount(); ++row) {
        for (int column = 0; column < columnCount(); ++column) {
            GridSnapshot::Cell cell;
            if (row > 0 && column_kind(column) == ColumnKind::check_box) {
                cell.is_tick = true;
                cell.ticked = checked(row, column);
            } else {
                cell.text = text(row, column);
            }
            grid.cells.append(cell);
        }
    }
    return grid;
}

void GridControl::restore(const GridSnapshot& grid) {
    const SystemWrite guard(*this);
    // Emptied first, so the column changes below reshape no old rows.
    setRowCount(0);
    const int columns = static_cast<int>(grid.columns.size());
    // Copied before set_column_count drops the lists of removed columns and set_column_kind
    // replaces the others with the item list.
    const QHash<int, QStringList> lists_before = column_items_;
    set_column_count(columns);
    for (int column = 0; column < columns; ++column) {
        const ColumnKind kind = grid.columns[column].kind;
        set_column_kind(column, kind);
        // A column that already offered a list keeps it; a new drop-down takes the item list.
        if (kind == ColumnKind::drop_down && lists_before.contains(column)) {
            column_items_[column] = lists_before.value(column);
        }
    }
    set_row_count(grid.row_count);
    for (int row = 0; row < grid.row_count; ++row) {
        for (int column = 0; column < columns; ++column) {
            const GridSnapshot::Cell& stored = grid.cells[row * columns + column];
            if (stored.is_tick) {
                set_checked(row, column, stored.ticked);
            } else if (!stored.text.isEmpty()) {
                set_text(row, column, stored.text);
            }
        }
    }
    // Measured once the header texts stand: a file's width 0 would show every
    // column as "…", and 65535 columns wider than any window.
    ensurePolished();
    const int widest = view_width() / 3;
    for (int column = 0; column < columns; ++column) {
        const int pixels = grid.columns[column].width;
        const int header = grid.row_count > 0 ? width_to_show(0, column) : 0;
        // A stored width is used only when it is at least the header text's width and at most a
        // third of the view. Otherwise the column keeps its current width, which is the default
        // for a new column. With a 600-pixel view and a header needing 40, a stored 150 is used
        // and 250 is not.
        if (pixels >= header && pixels <= widest) setColumnWidth(column, pixels);
    }
}

bool GridControl::save_to_file(const QString& path) const {
    // Returns false when grid_file::save fails; the grid is unchanged either way.
    return grid_file::save(path, snapshot());
}

bool GridControl::load_from_file(const QString& path) {
    const std::optional<GridSnapshot> grid = grid_file::load(path);
    // A file that grid_file::load cannot read leaves the grid as it was.
    if (!grid) return false;
    restore(*grid);
    return true;
}

void GridControl::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() == 0) {
        // The header row is not a place for the cursor: a click there only reports the column.
        if (event->button() == Qt::LeftButton) Q_EMIT header_clicked(index.column());
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void GridControl::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A double click on the header row is swallowed, so it never starts an edit there.
    if (index.isValid() && index.row() == 0) {
        event->accept();
        return;
    }
    QTableWidget::mouseDoubleClickEvent(event);
}

QModelIndex GridControl::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex next = QTableWidget::moveCursor(action, modifiers);
    // A keyboard move that lands on row 0 goes to row 1 of the same column instead. With no data
    // row, an invalid index is returned, and the current cell stays where it was.
    if (next.isValid() && next.row() == 0) {
        return rowCount() > 1 ? model()->index(1, next.column()) : QModelIndex();
    }
    return next;
}
