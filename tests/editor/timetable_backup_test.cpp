/*
 * Tests the editor's backup of its grid to a *.ZXB grid file (异形框5, through the save dialog) and
 * the import of one (异形框6, through the open dialog), using a two-row stored timetable. The dialog
 * answers are queued on the Installation, and the grid, the modified flag, the dialog requests and
 * the stored rows are checked. An import has to restore the rows, the headers and the drop-down
 * column. Files that are not this grid, and column widths out of range, have to leave the editor's
 * own grid.
 */
#include "editing.h"

#include "core/grid_file.h"
#include "support/grid_view.h"

using namespace editing;

namespace {

const QStringList school{QStringLiteral("07:30:00|天气预报|是是是是是否否"),
                         QStringLiteral("10:00:00|上课铃+放音乐|否否否否否否是")};

}  // namespace

TEST(TimetableBackup, BackupAndImportGiveBackTheSameGrid) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    GridControl& grid = grid_of(editor);
    const QString file = installation.path(QStringLiteral("周一到周五.ZXB"));

    installation.save_answers << file;
    click_button(editor, "异形框5");
    EXPECT_TRUE(QFile::exists(file));
    // A backup leaves timetable_modified at 0.
    EXPECT_EQ(installation.state().timetable_modified, 0);  // a backup changes nothing

    click_button(editor, "异形框1");
    // Changes row 1's bell cell, so the import below has something to restore.
    user_type(grid, 1, 1, QStringLiteral("下课"));
    // Reset so that the 1 after the import shows the import itself set it.
    installation.state().timetable_modified = 0;
    installation.open_answers << file;
    click_button(editor, "异形框6");
    EXPECT_EQ(grid_rows(grid), school);
    EXPECT_EQ(grid.text(0, 8), "周日");
    EXPECT_EQ(grid.column_kind(1), GridControl::ColumnKind::drop_down);
    EXPECT_EQ(installation.state().timetable_modified, 1);

    // Both dialogs offer only timetable files and name a typed file *.ZXB.
    ASSERT_EQ(installation.requests.size(), 2);
    for (const FileDialogRequest& request : installation.requests) {
        EXPECT_EQ(request.filter, "作息表文件 (*.ZXB *.zxb)");
        EXPECT_EQ(request.default_suffix, "ZXB");
    }

    // The imported grid is what the save on closing stores.
    editor.close();
    EXPECT_EQ(installation.stored_rows(), school);
}

TEST(TimetableBackup, ImportOfAFileThatIsNoTimetableLeavesTheGrid) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    const QString backup = installation.path(QStringLiteral("good.ZXB"));
    installation.save_answers << backup;
    click_button(editor, "异形框5");
    const QByteArray good = installation.test.base.read(QStringLiteral("good.ZXB"));

    // A well-formed grid file of one row and five columns, against the editor's nine.
    GridSnapshot five_columns;
    five_columns.columns = QList<GridSnapshot::Column>(5);
    five_columns.row_count = 1;
    five_columns.cells = QList<GridSnapshot::Cell>(5);
    const std::vector<std::pair<const char*, QByteArray>> files{
        {"not a grid file", "事件,重复,日期\r\n"},
        {"a truncated backup", good.left(good.size() - 3)},
        {"the grid of another window", grid_file::encode(five_columns)},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        installation.test.base.write(QStringLiteral("bad.ZXB"), bytes);
        // Even a refused file leaves timetable_modified at 1, as the check below expects.
        installation.state().timetable_modified = 0;
        installation.open_answers << installation.path(QStringLiteral("bad.ZXB"));
        click_button(editor, "异形框6");
        EXPECT_EQ(grid_rows(grid_of(editor)), school);
        EXPECT_EQ(grid_of(editor).column_count(), 9);
        EXPECT_EQ(installation.state().timetable_modified, 1);
    }
}

// No answers are queued, so both dialogs return an empty string: nothing is written and nothing is
// read.
TEST(TimetableBackup, CancelledDialogsChangeNothing) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    click_button(editor, "异形框5");
    click_button(editor, "异形框6");
    EXPECT_EQ(installation.requests.size(), 2);
    EXPECT_EQ(grid_rows(grid_of(editor)), school);
    EXPECT_EQ(installation.state().timetable_modified, 0);
    EXPECT_EQ(QDir(installation.test.base.path()).entryList({QStringLiteral("*.ZXB")}).size(), 0);
}

// Column widths of 0 or 65535 in a backup, or any beyond a third of the grid's
// view, are not taken: every column keeps the editor's own width. Widths that
// show the headers within that are taken.
TEST(TimetableBackup, ImportedWidthsStayWithinWhatTheGridShows) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    const GridControl& grid = grid_of(editor);
    QList<int> own;
    for (int column = 0; column < grid.column_count(); ++column) own << grid.columnWidth(column);
    const QString file = installation.path(QStringLiteral("宽度.ZXB"));
    installation.save_answers << file;
    click_button(editor, "异形框5");
    // The limit is a third of the width beside the scroll bar; for example, with 600 the third is
    // 200, so 200 is taken and 201 is not.
    const int third = grid_view::width_beside_scroll_bar(grid) / 3;
    struct Case {
        int stored;
        bool taken;
    };
    for (const Case c : {Case{0, false}, Case{65535, false}, Case{third + 1, false},
                         Case{60, true}, Case{third, true}}) {
        SCOPED_TRACE(c.stored);
        // Each case rewrites the saved backup with every column set to the stored width.
        std::optional<GridSnapshot> backup = grid_file::load(file);
        ASSERT_TRUE(backup.has_value());
        for (GridSnapshot::Column& column : backup->columns) column.width = c.stored;
        ASSERT_TRUE(grid_file::save(file, *backup));

        installation.open_answers << file;
        click_button(editor, "异形框6");
        EXPECT_EQ(grid_rows(grid), school);
        for (int column = 0; column < grid.column_count(); ++column) {
            EXPECT_EQ(grid.columnWidth(column), c.taken ? c.stored : own[column]) << column;
            // Whichever width is kept, each column fits within the viewport.
            EXPECT_LE(grid.columnWidth(column), grid.viewport()->width()) << column;
        }
    }
}
