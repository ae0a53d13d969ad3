/*
 * Tests the checkbox 选择框1, which ticks or unticks one weekday column in every data row of the
 * editor grid. The column is the one last marked by a header click and held in
 * state().editor_day_column. The cases show it acts only while a header click is the latest cursor
 * move in this editor and there are data rows; each click then toggles the whole column and sets
 * the modified flag.
 */
#include "editing.h"

using namespace editing;

namespace {

// Ticks that differ across columns: 周二 and 周四 read 否是, 周三 and 周五 read 是否.
const QStringList two_rows{QStringLiteral("07:30:00|天气预报|是否是否是否否"),
                           QStringLiteral("08:00:00|上课铃|否是否是否是是")};

// The tick of `column` in every data row, as "是" or "否".
QString column_ticks(const GridControl& grid, int column) {
    // Starts at row 1 to skip the header; one character per data row, in grid order.
    QString out;
    for (int row = 1; row < grid.row_count(); ++row) out += grid.checked(row, column) ? u'是' : u'否';
    return out;
}

// Clicks the checkbox itself, as a user would.
void click_select_all(QWidget& editor) { control<QCheckBox>(editor, "选择框1").click(); }

}  // namespace

TEST(WeekdaySelectAll, TicksAndUnticksTheMarkedColumnInEveryRow) {
    Installation installation(two_rows);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    GridControl& grid = grid_of(editor);
    // Marking 周三 is not counted as an edit.
    click_cell(grid, 0, 4);  // 周三
    EXPECT_EQ(installation.state().editor_day_column, 4);
    EXPECT_EQ(installation.state().timetable_modified, 0);

    // 周三 starts as 是否, so the first click ticks both rows and the second unticks both.
    click_select_all(editor);
    EXPECT_EQ(column_ticks(grid, 4), "是是");
    EXPECT_EQ(installation.state().timetable_modified, 1);
    click_select_all(editor);
    EXPECT_EQ(column_ticks(grid, 4), "否否");
    // Only the marked column changed.
    EXPECT_EQ(column_ticks(grid, 3), "否是");
}

TEST(WeekdaySelectAll, ActsOnlyWhileTheMarkerIsThere) {
    struct Case {
        const char* what;
        std::function<void(Installation&, TimetableEditorWindow&)> steps;
        // Expected column strings after one click; they equal the starting ticks when nothing
        // acted.
        QString ticks_of_column_5;  // 周四
        QString ticks_of_column_6;  // 周五
    };
    const std::vector<Case> cases{
        {"a newly opened editor, a column remembered from before",
         [](Installation& installation, TimetableEditorWindow&) {
             // Set directly, as a column kept from before; no header was clicked in this editor.
             installation.state().editor_day_column = 5;
         },
         "否是", "是否"},
        {"the cursor moved after the header click",
         [](Installation&, TimetableEditorWindow& editor) {
             click_cell(grid_of(editor), 0, 5);
             // Moving to a data cell after the header click takes the mark away.
             click_cell(grid_of(editor), 2, 1);
         },
         "否是", "是否"},
        {"a click on 时间 or 铃声 keeps the earlier column",
         [](Installation& installation, TimetableEditorWindow& editor) {
             click_cell(grid_of(editor), 0, 5);
             // Clicks on the 时间 and 铃声 headers leave column 5 as the marked column.
             click_cell(grid_of(editor), 0, 0);
             click_cell(grid_of(editor), 0, 1);
             EXPECT_EQ(installation.state().editor_day_column, 5);
         },
         "是是", "是否"},
        {"two headers: both red, the last one ticked",
         [](Installation&, TimetableEditorWindow& editor) {
             click_cell(grid_of(editor), 0, 5);
             click_cell(grid_of(editor), 0, 6);
             // Both clicked day columns show red in each data row.
             EXPECT_EQ(colours(grid_of(editor)),
                       QStringList(2, QStringLiteral("wwwwwrrww")));
         },
         "否是", "是是"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Installation installation(two_rows);
        TimetableEditorWindow* opened = installation.open_editor();
        ASSERT_NE(opened, nullptr);
        TimetableEditorWindow& editor = *opened;
        test.steps(installation, editor);
        const int modified_before = installation.state().timetable_modified;
        click_select_all(editor);
        EXPECT_EQ(column_ticks(grid_of(editor), 5), test.ticks_of_column_5);
        EXPECT_EQ(column_ticks(grid_of(editor), 6), test.ticks_of_column_6);
        // acted is true when a column came out fully ticked; only then must the modified flag be
        // 1.
        const bool acted = test.ticks_of_column_5 == "是是" || test.ticks_of_column_6 == "是是";
        EXPECT_EQ(installation.state().timetable_modified, acted ? 1 : modified_before);
    }
}

TEST(WeekdaySelectAll, DoesNothingWithoutDataRows) {
    Installation installation;
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    click_cell(grid_of(editor), 0, 4);
    click_select_all(editor);
    // Only the header row exists, so there is nothing to tick and no edit is counted.
    EXPECT_EQ(grid_of(editor).row_count(), 1);
    EXPECT_EQ(installation.state().timetable_modified, 0);
}
