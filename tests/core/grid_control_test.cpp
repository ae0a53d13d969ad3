#include "core/grid_control.h"
#include "core/grid_file.h"
#include "platform/date_time_text.h"
#include "platform/stored_date_time.h"
#include "support/grid_input.h"
#include "support/grid_view.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <thread>

namespace {

using Kind = GridControl::ColumnKind;

// A small editor-like grid: text, drop-down, two check columns, a date column.
struct Grid {
    Grid() {
        grid.resize(600, 300);
        grid.set_column_count(5);
        grid.set_row_count(4);
        for (int c = 0; c < 5; ++c) {
            grid.set_text(0, c, QStringLiteral("头%1").arg(c));
        }
        grid.set_column_kind(2, Kind::check_box);
        grid.set_column_kind(3, Kind::check_box);
        grid.set_column_kind(4, Kind::date);
        grid.add_item(QStringLiteral("上课铃"));
        grid.add_item(QStringLiteral("下课"));
        grid.set_column_kind(1, Kind::drop_down);
        for (int r = 1; r < 4; ++r) {
            grid.set_text(r, 0, QStringLiteral("0%1:00:00").arg(r + 6));
            grid.set_text(r, 1, QStringLiteral("铃%1").arg(r));
            grid.set_checked(r, 2, r % 2 == 1);
        }
        grid.show();
    }
    GridControl grid;
};

// Everything a reader of the grid can see, as one list to compare.
QStringList contents(const GridControl& grid) {
    QStringList out{QStringLiteral("%1x%2").arg(grid.row_count()).arg(grid.column_count())};
    for (int r = 0; r < grid.row_count(); ++r) {
        for (int c = 0; c < grid.column_count(); ++c) {
            out << grid.text(r, c) + (grid.checked(r, c) ? QStringLiteral("[x]") : QString());
        }
    }
    for (int c = 0; c < grid.column_count(); ++c) {
        out << QStringLiteral("kind%1 width%2")
                   .arg(static_cast<int>(grid.column_kind(c)))
                   .arg(grid.column_width(c));
    }
    return out;
}

// A grid file of `columns` text columns claiming `rows` rows, holding `cells`
// empty text cells.
QByteArray grid_of(quint32 columns, quint32 rows, qint64 cells) {
    QByteArray bytes("QLVGRID\n\x00\x01", 10);
    for (quint32 count : {columns, rows}) {
        for (int shift = 24; shift >= 0; shift -= 8) bytes += char(count >> shift);
    }
    bytes += QByteArray(qsizetype(columns) * 3, '\0');  // kind text, width 0
    bytes += QByteArray(cells * 5, '\0');              // tag text, length 0
    return bytes;
}

// Every event of the grid, in the order raised.
struct Recorder {
    explicit Recorder(GridControl& grid) {
        auto add = [this](const char* what, int r, int c, const QString& extra = {}) {
            events << QStringLiteral("%1 %2,%3%4").arg(QLatin1String(what)).arg(r).arg(c).arg(extra);
        };
        QObject::connect(&grid, &GridControl::cell_about_to_be_edited,
                         [add](int r, int c) { add("edit", r, c); });
        QObject::connect(&grid, &GridControl::cell_changed_by_user,
                         [add, &grid](int r, int c) {
                             add("changed", r, c, QLatin1Char(' ') + grid.text(r, c));
                         });
        QObject::connect(&grid, &GridControl::cursor_moved,
                         [add](int r, int c) { add("cursor", r, c); });
        QObject::connect(&grid, &GridControl::drop_down_chosen,
                         [add](int r, int c, const QString& text) {
                             add("chosen", r, c, QLatin1Char(' ') + text);
                         });
        QObject::connect(&grid, &GridControl::header_clicked,
                         [add](int c) { add("header", 0, c); });
    }
    QStringList events;
};

QStringList list(std::initializer_list<const char*> items) {
    QStringList out;
    for (const char* item : items) out << QString::fromUtf8(item);
    return out;
}

void send_key(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
    QApplication::processEvents();  // editors commit through a queued call
}

template <typename Editor>
Editor* open_editor(GridControl& grid, int row, int column) {
    grid.edit(grid.model()->index(row, column));
    return grid.viewport()->findChild<Editor*>();
}

}  // namespace

TEST(GridControl, NeverFilledCellsAndOutsideReadsAreEmpty) {
    GridControl grid;
    grid.set_column_count(3);
    EXPECT_EQ(grid.cursor_row(), -1);
    grid.set_row_count(2);
    grid.set_column_kind(2, Kind::check_box);
    grid.set_row_count(5);  // larger: empty rows appended at the end
    EXPECT_EQ(grid.row_count(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_EQ(grid.text(r, 0), QString());
        EXPECT_FALSE(grid.checked(r, 2));
        EXPECT_EQ(grid.background(r, 1) == 16777215, r > 0) << r;  // the header row has its own look
    }
    EXPECT_EQ(grid.text(9, 9), QString());
    EXPECT_EQ(grid.background(-1, 0), 16777215);
    grid.set_text(9, 0, QStringLiteral("x"));  // outside: ignored
    EXPECT_EQ(grid.row_count(), 5);

    grid.set_text(4, 0, QStringLiteral("末行"));
    grid.set_row_count(4);
    grid.set_row_count(5);
    EXPECT_EQ(grid.text(4, 0), QString()) << "rows cut off come back empty";

    grid.move_cursor(2, 1);
    EXPECT_EQ(grid.cursor_row(), 2);
    grid.reset();
    EXPECT_EQ(grid.row_count(), 0);
    EXPECT_EQ(grid.cursor_row(), -1);
    EXPECT_EQ(grid.column_count(), 3);
    EXPECT_EQ(grid.column_kind(2), Kind::check_box);
}

TEST(GridControl, ProgramWritesRaiseNoUserEvents) {
    Grid fixture;
    GridControl& grid = fixture.grid;
    Recorder recorder(grid);
    TempDir dir;

    grid.move_cursor(2, 0);
    grid.set_text(2, 0, QStringLiteral("10:00:00"));
    grid.set_checked(2, 3, true);
    grid.set_background(1, 0, 3, 4, 65280);
    grid.set_style(0, 0, 3, 4, 2);
    grid.insert_row_at(1);  // shifts the cursor's row: still the program's doing
    grid.delete_row_at(1);
    grid.set_row_count(6);
    grid.set_column_kind(3, Kind::text);
    ASSERT_TRUE(grid.save_to_file(dir.file(QStringLiteral("a.grid"))));
    ASSERT_TRUE(grid.load_from_file(dir.file(QStringLiteral("a.grid"))));
    grid.reset();

    EXPECT_EQ(recorder.events, QStringList());
}

// A column written in one sweep, from texts or from cells made beforehand, reads
// and is shaped as the same set_text calls would leave it, and the views hear of
// the rows written, though not cell by cell.
TEST(GridControl, ColumnWritesReadAsCellWritesAndReachTheViews) {
    const QString outsized(max_cell_length + 5, u'x');
    struct Case {
        const char* what;
        int first_row, column;
        QList<QString> texts;
        int changed_from, changed_to;  // -1: nothing written
    };
    const Case cases[] = {
        {"rows in the middle", 1, 0, {QStringLiteral("甲"), QStringLiteral("乙")}, 1, 2},
        {"past the last row", 2, 1, {QStringLiteral("丙"), QStringLiteral("丁"), QStringLiteral("戊")}, 2, 3},
        {"an outsized text", 3, 0, {outsized}, 3, 3},
        {"the header row", 0, 4, {QStringLiteral("日期")}, 0, 0},
        {"no texts", 1, 0, {}, -1, -1},
        {"a column outside", 1, 5, {QStringLiteral("甲")}, -1, -1},
        {"a row before the first", -1, 0, {QStringLiteral("甲"), QStringLiteral("乙")}, 0, 0},
        {"a row past the last", 4, 0, {QStringLiteral("甲")}, -1, -1},
        {"a drop-down column", 1, 1, {QStringLiteral("甲")}, 1, 1},
        {"a check-box column", 2, 2, {QStringLiteral("甲")}, 2, 2},
    };
    // Flags, tick and font of every cell.
    const auto shapes = [](const GridControl& grid) {
        QStringList out;
        for (int r = 0; r < grid.row_count(); ++r) {
            for (int c = 0; c < grid.column_count(); ++c) {
                const QTableWidgetItem* cell = grid.item(r, c);
                out << (cell ? QStringLiteral("%1 %2 %3")
                                   .arg(int(cell->flags()))
                                   .arg(cell->data(Qt::CheckStateRole).toString())
                                   .arg(cell->font().bold())
                             : QString());
            }
        }
        return out;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid by_cells;
        for (int i = 0; i < c.texts.size(); ++i)
            by_cells.grid.set_text(c.first_row + i, c.column, c.texts[i]);

        Grid fixture;
        GridControl& grid = fixture.grid;
        Recorder recorder(grid);
        QList<std::pair<int, int>> changed;
        QObject::connect(grid.model(), &QAbstractItemModel::dataChanged,
                         [&changed, &c](const QModelIndex& from, const QModelIndex& to) {
                             if (from.column() <= c.column && to.column() >= c.column)
                                 changed.append({from.row(), to.row()});
                         });
        grid.set_column_cells(c.first_row, c.column, GridCells::text_cells(c.texts));

        EXPECT_EQ(contents(grid), contents(by_cells.grid));
        EXPECT_EQ(shapes(grid), shapes(by_cells.grid));
        EXPECT_EQ(recorder.events, QStringList());
        int lowest = grid.row_count(), highest = -1;
        for (const auto& [from, to] : changed) {
            lowest = qMin(lowest, from);
            highest = qMax(highest, to);
        }
        if (c.changed_from < 0) {
            EXPECT_TRUE(changed.isEmpty());
        } else {
            EXPECT_EQ(lowest, c.changed_from);
            EXPECT_EQ(highest, c.changed_to);
        }
    }
}

// A reset can hand the data rows' cells back rather than free them, so that a
// large grid's cells go on another thread: the grid is then as reset() leaves
// it, and the views hear that the rows went.
TEST(GridControl, AResetCanHandTheDataCellsBack) {
    Grid by_reset;
    by_reset.grid.reset();

    Grid fixture;
    GridControl& grid = fixture.grid;
    int removed = 0;
    QObject::connect(grid.model(), &QAbstractItemModel::rowsRemoved,
                     [&removed](const QModelIndex&, int first, int last) {
                         removed += last - first + 1;
                     });
    GridCells cells = grid.reset_handing_back_cells();
    EXPECT_EQ(contents(grid), contents(by_reset.grid));
    EXPECT_EQ(removed, 4);
    // Rows 1 to 3 hold a text, a drop-down text and two ticks; the date column was never filled.
    EXPECT_EQ(cells.size(), 3 * 4);
    std::thread([freed = std::move(cells)] {}).join();

    // Filled again, it reads as a grid filled for the first time.
    grid.set_row_count(2);
    grid.set_column_cells(1, 0, GridCells::text_cells({QStringLiteral("甲")}));
    EXPECT_EQ(grid.text(1, 0), QStringLiteral("甲"));
    EXPECT_FALSE(grid.checked(1, 2));
}

// A fitted column is as wide as the view measures its widest text, whichever way
// the texts came and however their advances compare: text over two lines needs
// its longest line only, a tab its stop, a cell with a font of its own that
// font, and the bold header row its bold face.
TEST(GridControl, AFittedColumnIsAsWideAsTheViewMeasuresItsWidestText) {
    struct Case {
        const char* what;
        QString header;
        QStringList texts;
        int own_font_row = -1;  // a data row drawn in a large font
    };
    const QString wide = QStringLiteral("WWWWWWWWWWW");
    QStringList many_of_one_advance;
    for (int i = 100; i < 300; ++i) many_of_one_advance << QStringLiteral("铃声%1").arg(i);
    const Case cases[] = {
        {"entries of one kind", QStringLiteral("铃音类型"),
         {QStringLiteral("上课铃"), QStringLiteral("上课铃+放音乐"), QStringLiteral("下课"),
          QStringLiteral("上课铃")}},
        {"two lines longer in advance than a longer line", QStringLiteral("铃"),
         {QStringLiteral("WWWWWWWW\nWWWWWWWW"), wide, QStringLiteral("WWWWWWWW\r\nWWWWWWWW")}},
        {"narrow letters beside wide ones", QStringLiteral("铃"),
         {QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiii"), wide, QStringLiteral("铃铃铃铃铃铃铃铃")}},
        {"tabs", QStringLiteral("铃"), {QStringLiteral("a\t\t\tb"), QStringLiteral("abcdefgh")}},
        {"a short text in a large font", QStringLiteral("铃"), {wide, QStringLiteral("甲乙丙丁")}, 2},
        {"a header wider than every entry", QStringLiteral("铃音类型铃音类型铃音类型"),
         {QStringLiteral("甲"), QStringLiteral("乙")}},
        {"many texts of one advance", QStringLiteral("铃"), many_of_one_advance},
    };
    constexpr int least = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridControl grid;
        grid.resize(3000, 300);
        grid.set_column_count(2);
        grid.set_row_count(static_cast<int>(c.texts.size()) + 1);
        grid.set_text(0, 0, c.header);
        GridCells cells = GridCells::text_cells(c.texts);
        const QList<int> rows = QList<int>{0} + cells.rows_of_distinct_texts(1);
        grid.set_column_cells(1, 0, std::move(cells));
        if (c.own_font_row > 0) {
            QFont large = grid.font();
            large.setPointSize(large.pointSize() * 4);
            grid.item(c.own_font_row, 0)->setFont(large);
        }
        grid.fit_column_to_rows(0, least, rows);
        // Not shown: the view measures every row.
        const QAbstractItemView& view = grid;
        ASSERT_FALSE(grid.isVisible());
        EXPECT_EQ(grid.columnWidth(0),
                  qMax(view.sizeHintForColumn(0),
                       qRound(least * GridControl::pixels_per_width_unit)));
    }
}

TEST(GridControl, UserEditsRaiseTheirEvents) {
    Grid fixture;
    GridControl& grid = fixture.grid;
    Recorder recorder(grid);

    // Typing into a text cell (the user's click put the cursor there first).
    grid.move_cursor(2, 0);
    QLineEdit* line = open_editor<QLineEdit>(grid, 2, 0);
    ASSERT_NE(line, nullptr);
    line->setText(QStringLiteral("12:30:00"));
    send_key(line, Qt::Key_Return);

    // Ticking a box with the keyboard, then moving down with the arrow key.
    grid.move_cursor(1, 3);
    send_key(&grid, Qt::Key_Space);
    EXPECT_TRUE(grid.checked(1, 3));
    send_key(&grid, Qt::Key_Down);
    EXPECT_EQ(grid.cursor_row(), 2);

    // A date cell gets the date as yyyy-MM-dd.
    auto* date = open_editor<QDateEdit>(grid, 3, 4);
    ASSERT_NE(date, nullptr);
    date->setDate(QDate(2026, 9, 1));
    send_key(date, Qt::Key_Return);

    EXPECT_EQ(recorder.events, list({"edit 2,0", "changed 2,0 12:30:00", "changed 1,3 ",
                                     "cursor 2,3", "edit 3,4", "changed 3,4 2026-09-01"}));
}

TEST(GridControl, HeaderRowClicksReportTheColumnAndKeepTheCursor) {
    Grid fixture;
    GridControl& grid = fixture.grid;
    grid.move_cursor(2, 1);
    Recorder recorder(grid);

    click_cell(grid, 0, 3);
    EXPECT_EQ(grid.cursor_row(), 2);
    click_cell(grid, 3, 0);  // a data cell: the cursor moves, no header click
    EXPECT_EQ(grid.cursor_row(), 3);
    EXPECT_EQ(recorder.events, list({"header 0,3", "cursor 3,0"}));

    // The arrow keys never put the cursor on the header row.
    grid.move_cursor(1, 0);
    send_key(&grid, Qt::Key_Up);
    EXPECT_EQ(grid.cursor_row(), 1);
}

TEST(GridControl, DropDownColumnsKeepTheListTheyWereGiven) {
    Grid fixture;
    GridControl& grid = fixture.grid;
    grid.clear_items();
    grid.add_item(QStringLiteral("放音乐"));
    EXPECT_EQ(grid.column_items(1), list({"上课铃", "下课"}))
        << "a later change of the item list does not reach the column";
    grid.set_column_kind(1, Kind::drop_down);
    EXPECT_EQ(grid.column_items(1), list({"放音乐"}));
    grid.clear_items();
    EXPECT_EQ(grid.column_items(1), list({"放音乐"}));

    // A handler of the about-to-edit event can still change the list the editor offers.
    QObject::connect(&grid, &GridControl::cell_about_to_be_edited, [&grid](int, int column) {
        grid.clear_items();
        grid.add_item(QStringLiteral("星期一"));
        grid.add_item(QStringLiteral("星期二"));
        grid.set_column_kind(column, Kind::drop_down);
    });
    Recorder recorder(grid);
    auto* box = open_editor<QComboBox>(grid, 2, 1);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->count(), 2);
    EXPECT_EQ(box->itemText(1), QStringLiteral("星期二"));
    box->setCurrentIndex(1);
    Q_EMIT box->activated(1);
    // The cell holds the choice before the choice is reported.
    EXPECT_EQ(recorder.events, list({"edit 2,1", "changed 2,1 星期二", "chosen 2,1 星期二"}));
}

TEST(GridControl, BackgroundAndStyleCoverTheirRectangle) {
    Grid fixture;
    GridControl& grid = fixture.grid;
    grid.set_background(1, 0, 3, 1, 12607488);
    grid.set_background(2, 0, 2, 1, 255);
    grid.set_background(3, 1, 99, 99, 65280);  // clipped to the grid
    EXPECT_EQ(grid.background(1, 1), 12607488);
    EXPECT_EQ(grid.background(2, 0), 255);
    EXPECT_EQ(grid.background(2, 1), 255);
    EXPECT_EQ(grid.background(3, 0), 12607488);
    EXPECT_EQ(grid.background(3, 4), 65280);
    EXPECT_EQ(grid.background(1, 2), 16777215);

    grid.set_style(1, 0, 3, 1, 2);
    EXPECT_EQ(grid.item(2, 1)->textAlignment(), int(Qt::AlignCenter));
    EXPECT_NE(grid.item(2, 2)->textAlignment(), int(Qt::AlignCenter));
}

TEST(GridControl, InsertAndDeleteRowsMoveTheRowsBelow) {
    Grid fixture;
    GridControl& grid = fixture.grid;
    // Data rows: 07:00:00 ticked, 08:00:00 unticked, 09:00:00 ticked (column 2).
    auto column0 = [&grid] {
        QStringList out;
        for (int r = 1; r < grid.row_count(); ++r) {
            out << grid.text(r, 0) + (grid.checked(r, 2) ? QStringLiteral("+") : QString());
        }
        return out;
    };
    grid.insert_row_at(2);
    EXPECT_EQ(column0(), (QStringList{QStringLiteral("07:00:00+"), QString(),
                                      QStringLiteral("08:00:00"), QStringLiteral("09:00:00+")}));
    grid.set_checked(2, 2, true);  // the new row is a real check row
    EXPECT_TRUE(grid.checked(2, 2));

    grid.delete_row_at(1);
    EXPECT_EQ(column0(), (QStringList{QStringLiteral("+"), QStringLiteral("08:00:00"),
                                      QStringLiteral("09:00:00+")}));
    grid.insert_row_at(grid.row_count());  // at the end: appended
    EXPECT_EQ(grid.row_count(), 5);

    // No data row named: nothing happens, and the header row stays.
    for (int index : {-1, 0, 99}) {
        grid.insert_row_at(index);
        grid.delete_row_at(index);
    }
    grid.delete_row_at(grid.row_count());
    EXPECT_EQ(grid.row_count(), 5);
    EXPECT_EQ(grid.text(0, 0), QStringLiteral("头0"));
}

TEST(GridControl, SavedGridLoadsBackWhole) {
    Grid fixture;
    GridControl& source = fixture.grid;
    source.set_column_width(1, 100);
    source.set_text(3, 1, QStringLiteral("天气预报+上课铃"));
    source.set_text(2, 4, QStringLiteral("2026-09-01"));
    TempDir dir;
    const QString path = dir.file(QStringLiteral("备份.ZXB"));
    ASSERT_TRUE(source.save_to_file(path));

    GridControl target;
    target.set_column_count(9);
    target.set_row_count(7);
    target.set_text(5, 5, QStringLiteral("旧的"));
    target.add_item(QStringLiteral("target list"));
    ASSERT_TRUE(target.load_from_file(path));
    EXPECT_EQ(contents(target), contents(source));
    EXPECT_EQ(target.column_items(1), QStringList{QStringLiteral("target list")})
        << "a loaded drop-down column takes the loading grid's list";

    // An empty grid round-trips too.
    GridControl empty;
    ASSERT_TRUE(empty.save_to_file(path));
    ASSERT_TRUE(target.load_from_file(path));
    EXPECT_EQ(target.row_count(), 0);
    EXPECT_EQ(target.column_count(), 0);
}

TEST(GridControl, DamagedOrForeignFilesLeaveTheGridAlone) {
    Grid fixture;
    GridControl& grid = fixture.grid;
    const QByteArray good = grid_file::encode([&] {
        GridSnapshot snapshot;
        snapshot.row_count = 2;
        snapshot.columns = {{Kind::text, 60}, {Kind::check_box, 40}};
        snapshot.cells = {{false, QStringLiteral("时间"), false},
                          {false, QStringLiteral("周一"), false},
                          {false, QStringLiteral("08:00:00"), false},
                          {true, QString(), true}};
        return snapshot;
    }());
    ASSERT_TRUE(grid_file::decode(good).has_value());

    auto patched = [&good](int at, QByteArray bytes) {
        QByteArray copy = good;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    std::vector<Case> cases = {
        {"empty", QByteArray()},
        {"foreign", QByteArray("SQLite format 3\0", 16) + QByteArray(200, '\0')},
        {"newer version", patched(8, QByteArray("\x00\x02", 2))},
        {"row count beyond the data", patched(14, QByteArray("\x7F\xFF\xFF\xFF", 4))},
        {"unknown column kind", patched(18, QByteArray("\x09", 1))},
        {"tick in a text column", patched(24, QByteArray("\x01", 1))},
        {"trailing byte", good + QByteArray("\0", 1)},
        {"text length past the end", patched(25, QByteArray("\x00\x10\x00\x00", 4))},
    };
    for (int length = 1; length < good.size(); ++length) {
        cases.push_back({"truncated", good.left(length)});
    }
    // Counts no timetable reaches: refused before the widget is asked for the rows.
    cases.push_back({"no columns, 2,147,483,647 rows", grid_of(0, 0x7FFFFFFF, 0)});
    cases.push_back({"no columns, row count -1", grid_of(0, 0xFFFFFFFF, 0)});
    cases.push_back({"no columns, one row", grid_of(0, 1, 0)});
    cases.push_back({"100,001 rows", grid_of(1, 100001, 100001)});
    cases.push_back({"1,001,000 cells", grid_of(1000, 1001, 1001000)});
    ASSERT_TRUE(grid_file::decode(grid_of(10, 100000, 1000000)).has_value()) << "the largest grid";
    ASSERT_TRUE(grid_file::decode(grid_of(3, 0, 0)).has_value()) << "columns without rows";
    QByteArray bad_utf8 = good;
    bad_utf8.replace(QStringLiteral("08:00:00").toUtf8(), QByteArray("08:00:0\xFF"));
    cases.push_back({"invalid UTF-8", bad_utf8});
    // A text longer than a cell keeps is still checked whole.
    GridSnapshot long_text;
    long_text.row_count = 1;
    long_text.columns = {{Kind::text, 60}};
    long_text.cells = {{false, QString(5000, u'x') + QStringLiteral("末"), false}};
    QByteArray bad_long_utf8 = grid_file::encode(long_text);
    ASSERT_TRUE(grid_file::decode(bad_long_utf8).has_value());
    bad_long_utf8[bad_long_utf8.size() - 1] = '\xFF';
    cases.push_back({"invalid UTF-8 past what a cell keeps", bad_long_utf8});

    TempDir dir;
    const QStringList before = contents(grid);
    for (const Case& c : cases) {
        dir.write(QStringLiteral("x.ZXB"), c.bytes);
        EXPECT_FALSE(grid.load_from_file(dir.file(QStringLiteral("x.ZXB"))))
            << c.what << " " << c.bytes.size();
    }
    EXPECT_FALSE(grid.load_from_file(dir.file(QStringLiteral("missing.ZXB"))));

    // Oversized: refused by its size before anything is read.
    QFile huge(dir.file(QStringLiteral("huge.ZXB")));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
    huge.write(good);
    ASSERT_TRUE(huge.resize(65 * 1024 * 1024));
    huge.close();
    EXPECT_FALSE(grid.load_from_file(huge.fileName()));

    EXPECT_EQ(contents(grid), before);
}

// However long a text a program write or a grid file brings, a cell holds at
// most max_cell_length characters; a cut text ends in "…" and so is never a time.
TEST(GridControl, OutsizedTextsAreCutToWhatACellHolds) {
    const int cap = max_cell_length;
    const QString time_then_blanks = QStringLiteral("08:00:00") + QString(1000, u' ');
    ASSERT_TRUE(date_time_text::parse_time(time_then_blanks).isValid()) << "readable uncut";
    const QString emoji = QStringLiteral("😀");
    struct Case {
        const char* what;
        QString text;
        QString held;
    };
    const Case cases[] = {
        {"exactly what a cell holds", QString(cap, u'x'), QString(cap, u'x')},
        {"one character more", QString(cap + 1, u'x'), QString(cap - 1, u'x') + u'…'},
        {"a time followed by blanks", time_then_blanks, time_then_blanks.first(cap - 1) + u'…'},
        {"never half a character", QString(cap - 2, u'x') + emoji + emoji,
         QString(cap - 2, u'x') + u'…'},
        {"characters of three bytes", QString(5000, u'铃'), QString(cap - 1, u'铃') + u'…'},
        {"characters of four bytes", emoji.repeated(2000), emoji.repeated(cap / 2 - 1) + u'…'},
        {"50 MB", QString(50 * 1000 * 1000, u'9'), QString(cap - 1, u'9') + u'…'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(capped_cell_text(c.text), c.held);
        GridControl grid;
        grid.set_column_count(1);
        grid.set_row_count(2);
        grid.set_text(1, 0, c.text);
        EXPECT_EQ(grid.text(1, 0), c.held);
        EXPECT_EQ(grid.text(1, 0).size() < c.text.size(), c.text.size() > cap);

        // The same through a grid file.
        GridSnapshot snapshot;
        snapshot.row_count = 2;
        snapshot.columns = {{Kind::text, 60}};
        snapshot.cells = {{false, QStringLiteral("时间"), false}, {false, c.text, false}};
        TempDir dir;
        const QString path = dir.file(QStringLiteral("长.ZXB"));
        ASSERT_TRUE(grid_file::save(path, snapshot));
        GridControl loaded;
        ASSERT_TRUE(loaded.load_from_file(path));
        EXPECT_EQ(loaded.text(1, 0), c.held);
    }
    const QString cut_time = capped_cell_text(time_then_blanks);
    EXPECT_FALSE(date_time_text::parse_time(cut_time).isValid());
    EXPECT_FALSE(stored_date_time::normalise(cut_time).has_value()) << "a save refuses it";
}

// A grid file's column widths are taken where they show the column: a width
// that would cut the header text (0 shows only "…") or take more than a third
// of the grid's view (65535) is not taken, and the column keeps its own width.
TEST(GridControl, WidthsReadFromAFileStayWithinWhatAGridShows) {
    const QString short_header = QStringLiteral("列");
    const QString long_header = QStringLiteral("起始日期和时间");
    GridControl grid;
    grid.resize(464, 232);
    grid.set_column_count(1);
    grid.set_row_count(1);
    const QAbstractItemView& view = grid;
    grid.set_text(0, 0, short_header);
    const int short_needs = view.sizeHintForColumn(0);
    grid.set_text(0, 0, long_header);
    const int long_needs = view.sizeHintForColumn(0);
    const int third = grid_view::width_beside_scroll_bar(grid) / 3;
    ASSERT_LT(short_needs, long_needs);
    ASSERT_LT(long_needs + 10, third);

    const int own = 70;  // units, each column's width before the load
    struct Case {
        const QString& header;
        int stored_pixels;
        bool taken;
    };
    const Case cases[] = {
        {short_header, 0, false},
        {short_header, 1, false},
        {short_header, short_needs - 1, false},
        {short_header, short_needs, true},
        {long_header, short_needs, false},
        {long_header, long_needs - 1, false},
        {long_header, long_needs, true},
        {short_header, qRound(100 * GridControl::pixels_per_width_unit), true},
        {short_header, third, true},
        {short_header, third + 1, false},
        {short_header, 65535, false},
    };
    GridSnapshot snapshot;
    snapshot.row_count = 1;
    for (const Case& c : cases) {
        snapshot.columns.append({Kind::text, c.stored_pixels});
        snapshot.cells.append({false, c.header, false});
    }
    TempDir dir;
    const QString path = dir.file(QStringLiteral("宽.ZXB"));
    ASSERT_TRUE(grid_file::save(path, snapshot));
    grid.set_column_count(static_cast<int>(std::size(cases)));
    for (int column = 0; column < grid.column_count(); ++column) grid.set_column_width(column, own);
    ASSERT_TRUE(grid.load_from_file(path));
    for (int column = 0; column < static_cast<int>(std::size(cases)); ++column) {
        const Case& c = cases[column];
        SCOPED_TRACE((c.header + u' ' + QString::number(c.stored_pixels)).toStdString());
        if (c.taken) {
            EXPECT_EQ(grid.columnWidth(column), c.stored_pixels);
        } else {
            EXPECT_EQ(grid.column_width(column), own);
        }
    }
}
