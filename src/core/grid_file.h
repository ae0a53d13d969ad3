#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class GridColumnKind { text = 0, check_box = 1, drop_down = 2, date = 3 };

// A grid cell holds at most max_cell_length characters. A longer text keeps its
// start and ends in "…", so that it can never read as a time or a date, and
// painting it stays cheap whatever a file or a database held.
constexpr qsizetype max_cell_length = 256;
QString capped_cell_text(const QString& text);
// Enough UTF-8 bytes for more characters than a cell holds, however many bytes
// each takes: a reader may keep only these of a longer text before capping it.
constexpr qsizetype cell_text_bytes = 4 * (max_cell_length + 2);

// Everything the whole-grid file holds: the columns with their kinds and widths,
// and every cell (row 0, the header row, included) as a text or a tick state.
struct GridSnapshot {
    struct Column {
        GridColumnKind kind = GridColumnKind::text;
        int width = 0;
        bool operator==(const Column&) const = default;
    };
    struct Cell {
        bool is_tick = false;
        QString text;
        bool ticked = false;
        bool operator==(const Cell&) const = default;
    };

    QList<Column> columns;
    int row_count = 0;
    QList<Cell> cells;  // row by row, row_count * columns.size() cells

    bool operator==(const GridSnapshot&) const = default;
};

// The grid file: magic, version, counts, column kinds and widths, then each cell.
namespace grid_file {

QByteArray encode(const GridSnapshot& grid);
// Refuses (nullopt) anything that is not exactly one complete grid of a known
// version, and grids larger than a timetable: more than 100,000 rows (the header
// row included), more than 1,000,000 cells, or rows without columns. Each text
// comes capped as a cell holds it; an outsized one is checked whole but only its
// start is decoded.
std::optional<GridSnapshot> decode(const QByteArray& bytes);

// Written whole through a temporary file, so a failed save leaves any old file intact.
bool save(const QString& path, const GridSnapshot& grid);
// Refuses files that are missing, too large, foreign, truncated or trailed by other bytes.
std::optional<GridSnapshot> load(const QString& path);

}  // namespace grid_file
