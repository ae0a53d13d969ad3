/*
 * Drives the timetable editor window through an Installation fixture seeded with rows in
 * "time|bell|seven day ticks" form, then checks the grid, the shared program state and the stored
 * rows. Each test opens the editor with open_editor, acts through helpers such as click_cell,
 * user_type and click_button on the buttons 异形框1 to 异形框4, and reads back grid_rows, colours and
 * installation.state(). After a change, closing asks the question in asked once and writes rows in
 * grid order, and a successful save reloads the timetable sorted by time. A refused or failed save
 * keeps the editor open and the stored rows untouched. delete_closed_windows must run after a
 * close before a QPointer to the editor is checked for null.
 */
#include "editing.h"

#include "core/rewrite_table.h"

#include "support/grid_view.h"

#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <functional>

using namespace editing;

namespace {

// The confirmation text expected in installation.questions: a close after a change must record it
// exactly once, and a close with no change must record nothing.
const QString asked = QStringLiteral("是否确定修改!!!");

// Stored out of time order; a Sunday-only row.
const QStringList school{QStringLiteral("08:45:00|下课|是是是是是否否"),
                         QStringLiteral("07:30:00|天气预报|是是是是是否否"),
                         QStringLiteral("10:00:00|上课铃|否否否否否否是")};
// The same in time order, as the editor shows them.
const QStringList school_sorted{school[1], school[0], school[2]};
// What grid_rows reports for a row made by 异形框1 or 异形框3: empty time and bell, ticked Monday to
// Friday and unticked at the weekend.
const QString new_row = QStringLiteral("||是是是是是否否");

// The three ways the editor is closed.
const std::vector<std::pair<const char*, std::function<void(TimetableEditorWindow&)>>> closes{
    {"保存", [](TimetableEditorWindow& editor) { click_button(editor, "异形框4"); }},
    {"close box", [](TimetableEditorWindow& editor) { editor.close(); }},
    {"Esc", [](TimetableEditorWindow& editor) { press_escape(grid_of(editor)); }},
};

}  // namespace

// Besides the rows, checks the window's tie to the main window (parented to it, window-modal) and
// that data row 1 starts out selected.
TEST(TimetableEditor, OpensOnTheTimetableInMemory) {
    Installation installation(school);
    TimetableEditorWindow* editor = installation.open_editor();
    ASSERT_NE(editor, nullptr);
    GridControl& grid = grid_of(*editor);

    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->windowTitle(), "作息表编辑");
    EXPECT_EQ(editor->parentWidget(), &installation.window());
    EXPECT_EQ(editor->windowModality(), Qt::WindowModal);
    // Four rows: the header at row 0 plus the three data rows.
    EXPECT_EQ(grid.row_count(), 4);
    QStringList headers;
    for (int column = 0; column < 9; ++column) headers << grid.text(0, column);
    EXPECT_EQ(headers.join(u' '), "时间 铃声 周一 周二 周三 周四 周五 周六 周日");
    // grid_rows gives data rows in the stored format, so matching school_sorted shows the editor
    // orders rows by time when it opens.
    EXPECT_EQ(grid_rows(grid), school_sorted);
    // 周日 is the last column: the Sunday-only row ticks there alone.
    for (int column = 2; column <= 8; ++column) EXPECT_EQ(grid.checked(3, column), column == 8);
    // colours gives one string per data row, not the header, with one letter per column; a fresh
    // grid is all w.
    EXPECT_EQ(colours(grid), QStringList(3, QStringLiteral("wwwwwwwww")));
    EXPECT_EQ(installation.state().timetable_modified, 0);
    // The first data row starts selected, not the header row 0.
    EXPECT_EQ(installation.state().selected_grid_row, 1);
    EXPECT_EQ(grid.column_kind(1), GridControl::ColumnKind::drop_down);
    // Column 1 offers a fixed list of bell kinds in a drop-down instead of free text.
    EXPECT_EQ(grid.column_items(1).join(u' '), "上课铃 下课 天气预报 放音乐 语音朗读 播电台 铃1+铃2……");
}

TEST(TimetableEditor, WeekdayTicksRoundTripThroughSaveAndReload) {
    // Day texts other than exactly "是" open unticked and are saved as "否".
    Installation installation({school[2], QStringLiteral("09:00:00|放学铃|否x")});
    // The day text "否x" has only two characters: x is not exactly 是, and the missing days count as
    // unticked too.
    TimetableEditorWindow* editor = installation.open_editor();
    ASSERT_NE(editor, nullptr);
    GridControl& grid = grid_of(*editor);
    // Sorting puts 09:00 before 10:00, so the 09:00 row is data row 1.
    user_tick(grid, 1, 7, true);  // 周六 of the 09:00 row
    // A single user tick counts as an edit and sets the modified flag to 1.
    EXPECT_EQ(installation.state().timetable_modified, 1);
    click_button(*grid.window(), "异形框4");

    // Worked from "否x": five 否 for Monday to Friday, 是 from the new 周六 tick, then 否 for Sunday,
    // giving seven characters.
    const QStringList saved{QStringLiteral("09:00:00|放学铃|否否否否否是否"),
                            QStringLiteral("10:00:00|上课铃|否否否否否否是")};
    EXPECT_EQ(installation.questions, QStringList{asked});
    EXPECT_EQ(installation.stored_rows(), saved);
    // One reload follows the confirmed save, after which the in-memory timetable matches what was
    // stored.
    EXPECT_EQ(installation.reloads, 1);
    EXPECT_EQ(installation.timetable(), saved);
    // Reopening after the closed editor is deleted shows the saved ticks read back unchanged into
    // a fresh grid.
    delete_closed_windows();
    TimetableEditorWindow* reopened = installation.open_editor();
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(grid_rows(grid_of(*reopened)), saved);
}

// Cursor moves, a header click at row 0 among them, are not edits, so none of the three close
// routes asks, writes or reloads.
TEST(TimetableEditor, MovingAroundAndClosingAsksNothing) {
    for (const auto& [how, close] : closes) {
        SCOPED_TRACE(how);
        Installation installation(school);
        QPointer<TimetableEditorWindow> editor = installation.open_editor();
        ASSERT_TRUE(editor);
        GridControl& grid = grid_of(*editor);
        // Bell cell of row 2, the 周三 header, then the time cell of row 3.
        click_cell(grid, 2, 1);
        click_cell(grid, 0, 4);
        click_cell(grid, 3, 0);
        close(*editor);
        delete_closed_windows();
        // QPointer turns null once delete_closed_windows has destroyed the closed editor.
        EXPECT_TRUE(editor.isNull());
        EXPECT_TRUE(installation.questions.isEmpty());
        EXPECT_EQ(installation.reloads, 0);
        // The store keeps its original unsorted order, which shows nothing was written.
        EXPECT_EQ(installation.stored_rows(), school);
    }
}

// Crosses each of the three close routes with both answers to the question.
TEST(TimetableEditor, EveryClosePathAfterAChangeAsksAndReloads) {
    for (const auto& [how, close] : closes) {
        for (const bool ok : {true, false}) {
            SCOPED_TRACE(std::string(how) + (ok ? " OK" : " Cancel"));
            Installation installation(school);
            // answer_ok sets what the fixture's question answers: true for OK, false for Cancel.
            installation.answer_ok = ok;
            QPointer<TimetableEditorWindow> editor = installation.open_editor();
            ASSERT_TRUE(editor);
            // Row 1 is the 07:30 weather row after sorting; its time becomes 07:35:00.
            user_type(grid_of(*editor), 1, 0, QStringLiteral("07:35:00"));
            close(*editor);
            delete_closed_windows();

            EXPECT_TRUE(editor.isNull());
            EXPECT_EQ(installation.questions, QStringList{asked});
            // Either answer is followed by exactly one reload.
            EXPECT_EQ(installation.reloads, 1);
            // On OK the rows are written in grid order, so the store becomes time-sorted with
            // 07:30 replaced by 07:35; on Cancel the store keeps its original unsorted order.
            QStringList expected = ok ? school_sorted : school;
            if (ok) expected[0] = QStringLiteral("07:35:00|天气预报|是是是是是否否");
            EXPECT_EQ(installation.stored_rows(), expected);
            // left(8) is the HH:mm:ss time of the first row held in memory after the reload.
            EXPECT_EQ(installation.timetable().value(0).left(8), ok ? "07:35:00" : "07:30:00");
        }
    }
}

TEST(TimetableEditor, AddedRowIsGreenUnderTheCursorAndDeleteTakesItAgain) {
    // Runs once on an empty timetable and once on school, so the added row becomes data row 1 or
    // data row 4.
    for (const QStringList& rows : {QStringList(), school}) {
        SCOPED_TRACE(rows.size());
        Installation installation(rows);
        TimetableEditorWindow* opened = installation.open_editor();
        ASSERT_NE(opened, nullptr);
        TimetableEditorWindow& editor = *opened;
        GridControl& grid = grid_of(editor);
        const QStringList before = grid_rows(grid);
        // Grid index of the new row: the header takes row 0, so with three data rows it is 4.
        const int added = static_cast<int>(before.size()) + 1;

        click_button(editor, "异形框1");
        EXPECT_EQ(grid_rows(grid), before + QStringList{new_row});
        // Every earlier row stays w; only the new row is painted green.
        QStringList painted(added - 1, QStringLiteral("wwwwwwwww"));
        EXPECT_EQ(colours(grid), painted << QStringLiteral("ggggggggg"));
        // The cursor lands on column 0 of the new row and the selected row follows it.
        EXPECT_EQ(grid.cursor_row(), added);
        EXPECT_EQ(grid.currentColumn(), 0);
        EXPECT_EQ(installation.state().selected_grid_row, added);
        EXPECT_EQ(installation.state().timetable_modified, 1);

        // Deleting right away takes the row just added, since selected_grid_row now points at it.
        click_button(editor, "异形框2");
        EXPECT_EQ(grid_rows(grid), before);
        editor.close();
        // The delete leaves the modified flag set, so closing still writes: the school rows come
        // back stored in sorted order, and an empty timetable stays empty.
        EXPECT_EQ(installation.stored_rows(), rows.isEmpty() ? QStringList() : school_sorted);
    }
}

TEST(TimetableEditor, InsertPutsANewRowAtTheSelectedRow) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    GridControl& grid = grid_of(editor);
    // Selects data row 2, the 08:45 row.
    click_cell(grid, 2, 0);
    click_button(editor, "异形框3");

    // The new row takes index 2 and pushes the 08:45 row down to 3.
    EXPECT_EQ(grid_rows(grid), (QStringList{school_sorted[0], new_row, school_sorted[1], school_sorted[2]}));
    EXPECT_EQ(colours(grid), (QStringList{"wwwwwwwww", "ggggggggg", "wwwwwwwww", "wwwwwwwww"}));
    EXPECT_EQ(installation.state().selected_grid_row, 2);
    EXPECT_EQ(grid.cursor_row(), 2);  // the cursor stays on row 2, now the new row
    EXPECT_EQ(installation.state().timetable_modified, 1);
}

TEST(TimetableEditor, InsertOnAGridWithoutRowsGivesRowOne) {
    Installation installation;
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    click_button(editor, "异形框3");
    // With no data rows, insert at the initial selection still makes data row 1 and paints it
    // green.
    EXPECT_EQ(grid_rows(grid_of(editor)), QStringList{new_row});
    EXPECT_EQ(colours(grid_of(editor)), QStringList{"ggggggggg"});
}

TEST(TimetableEditor, DeleteTakesTheSelectedRowAndPaintsTheNextOne) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    GridControl& grid = grid_of(editor);
    // Column 3 (周二) of row 1 selects the 07:30 row.
    click_cell(grid, 1, 3);
    // The 08:45 row moves up to row 1 and is painted green as the new selection.
    click_button(editor, "异形框2");
    EXPECT_EQ(grid_rows(grid), (QStringList{school_sorted[1], school_sorted[2]}));
    EXPECT_EQ(colours(grid), (QStringList{"ggggggggg", "wwwwwwwww"}));
    // The second delete takes the new row 1, leaving only the 10:00 row, while the selection stays
    // on row 1.
    click_button(editor, "异形框2");
    EXPECT_EQ(grid_rows(grid), QStringList{school_sorted[2]});
    EXPECT_EQ(installation.state().selected_grid_row, 1);
}

TEST(TimetableEditor, DeleteAndInsertNeverTouchTheHeaderOrRowsOutsideTheGrid) {
    // selected_grid_row is set directly to -1, the header row 0, one past the last data row (4)
    // and far past it (99).
    for (const int selected : {-1, 0, 4, 99}) {
        for (const char* button : {"异形框2", "异形框3"}) {
            // Insert at 4 is tested separately, in InsertJustAfterTheLastRowAppends.
            if (selected == 4 && QByteArray(button) == "异形框3") continue;  // appends: see above
            SCOPED_TRACE(std::to_string(selected) + button);
            Installation installation(school);
            TimetableEditorWindow* opened = installation.open_editor();
            ASSERT_NE(opened, nullptr);
            TimetableEditorWindow& editor = *opened;
            GridControl& grid = grid_of(editor);
            installation.state().selected_grid_row = selected;
            click_button(editor, button);
            EXPECT_EQ(grid.row_count(), 4);
            EXPECT_EQ(grid.text(0, 0), "时间");
            EXPECT_EQ(grid.text(0, 8), "周日");
            EXPECT_NE(grid.background(0, 0), windows_colour::green);
            EXPECT_EQ(grid_rows(grid), school_sorted);
            // Either button sets the modified flag even when the grid is left as it was.
            EXPECT_EQ(installation.state().timetable_modified, 1);
        }
    }
}

TEST(TimetableEditor, InsertJustAfterTheLastRowAppends) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    installation.state().selected_grid_row = 4;  // the last row was just deleted, say
    click_button(editor, "异形框3");
    // With three data rows, selected row 4 is one past the last, so the new row goes at the end.
    EXPECT_EQ(grid_rows(grid_of(editor)), school_sorted + QStringList{new_row});
}

TEST(TimetableEditor, CursorMoveTakesTheBellTextAndAHeaderClickDoesNotMoveIt) {
    Installation installation(school);
    TimetableEditorWindow* editor = installation.open_editor();
    ASSERT_NE(editor, nullptr);
    GridControl& grid = grid_of(*editor);
    click_cell(grid, 2, 0);
    EXPECT_EQ(installation.state().selected_grid_row, 2);
    // bell_cell_before takes the bell text of the row the cursor lands on, here 下课 of the 08:45
    // row.
    EXPECT_EQ(installation.state().bell_cell_before, "下课");
    EXPECT_EQ(colours(grid), (QStringList{"wwwwwwwww", "ggggggggg", "wwwwwwwww"}));

    // A header click leaves cursor and selection on row 2, paints column 3 red in every data row,
    // and counts as no edit.
    click_cell(grid, 0, 3);  // 周二
    EXPECT_EQ(installation.state().selected_grid_row, 2);
    EXPECT_EQ(grid.cursor_row(), 2);
    EXPECT_EQ(colours(grid), (QStringList{"wwwrwwwww", "gggrggggg", "wwwrwwwww"}));
    EXPECT_EQ(installation.state().timetable_modified, 0);
}

TEST(TimetableEditor, SaveWritesGridOrderAndTheReloadSortsIt) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    // Giving the first row 11:00:00 keeps it first in the grid though it is now the latest time.
    user_type(grid_of(editor), 1, 0, QStringLiteral("11:00:00"));
    click_button(editor, "异形框4");

    // Written in grid order, so 11:00 comes first in the store.
    EXPECT_EQ(installation.stored_rows(),
              (QStringList{"11:00:00|天气预报|是是是是是否否", school_sorted[1], school_sorted[2]}));
    // The reload sorts by time, moving 11:00 to the end.
    EXPECT_EQ(installation.timetable(),
              (QStringList{school_sorted[1], school_sorted[2], "11:00:00|天气预报|是是是是是否否"}));
    // The main window's own grid shows the reloaded order: data row 1 now begins with 08:45:00.
    EXPECT_EQ(installation.window().ui.高级表格1->text(1, 1), "08:45:00");
}

TEST(TimetableEditor, FailedSaveKeepsTheOldTimetable) {
    using Failure = std::function<void(Installation&, GridControl&, Database& other_writer)>;
    const std::vector<std::pair<const char*, Failure>> failures{
        {"a time that is no time",
         [](Installation&, GridControl& grid, Database&) {
             // Text that is not a time makes the save fail on that row.
             user_type(grid, 1, 0, QStringLiteral("八点"));
         }},
        {"the database held by another writer",
         [](Installation& installation, GridControl& grid, Database& other_writer) {
             user_type(grid, 1, 0, QStringLiteral("07:35:00"));
             // A second connection with a begun transaction keeps the database busy while the save
             // runs.
             ASSERT_TRUE(other_writer.open(installation.path(QStringLiteral("sys.mdb")), password));
             ASSERT_TRUE(other_writer.begin());
         }},
    };
    for (const auto& [what, fail] : failures) {
        SCOPED_TRACE(what);
        Installation installation(school);
        Database other_writer;
        QPointer<TimetableEditorWindow> editor = installation.open_editor();
        ASSERT_FALSE(editor.isNull());
        ASSERT_NO_FATAL_FAILURE(fail(installation, grid_of(*editor), other_writer));
        const QStringList edited = grid_rows(grid_of(*editor));
        click_button(*editor, "异形框4");
        // Moves the fixture scheduler on by save_wait_ms so a save still waiting on the busy
        // database reaches its outcome before the checks.
        installation.test.scheduler.advance(save_wait_ms);  // the held writer is waited for
        delete_closed_windows();
        // Each failure route gives exactly one warning.
        EXPECT_EQ(installation.warnings.size(), 1);
        // Nothing reloaded: the editor stays open with the user's edits.
        EXPECT_EQ(installation.reloads, 0);
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(grid_rows(grid_of(*editor)), edited);
        EXPECT_EQ(installation.timetable(), school_sorted);
        // The other connection is closed before stored_rows reads the database.
        other_writer.close();
        EXPECT_EQ(installation.stored_rows(), school);
    }
}

// A time the database cannot take (typed with a Chinese input method, or out of
// range) refuses the whole save, yet every edit of the session stays: the editor
// stays open on the first row that could not be stored, the message names it,
// and nothing is reloaded. Put right, the same edits are stored at the next close.
TEST(TimetableEditor, AFailedSaveKeepsEveryEditAndStaysOnTheRowItCouldNotStore) {
    // Three bad times: a full-width colon, hour 25, and minute 60.
    for (const QString& bad :
         {QStringLiteral("8：00"), QStringLiteral("25:00:00"), QStringLiteral("08:60")}) {
        SCOPED_TRACE(bad.toStdString());
        Installation installation(school);
        QPointer<TimetableEditorWindow> editor = installation.open_editor();
        ASSERT_FALSE(editor.isNull());
        GridControl& grid = grid_of(*editor);
        // A valid edit on row 1 rides along with the bad row, to show a refused save keeps good
        // edits too.
        user_type(grid, 1, 0, QStringLiteral("07:35:00"));
        click_button(*editor, "异形框1");  // row 4
        ASSERT_TRUE(type_in_cell(grid, 4, 0, bad));
        ASSERT_NO_FATAL_FAILURE(choose_bell(grid, 4, QStringLiteral("下课")));
        // Moves the cursor away so the failed save must bring it back to row 4.
        click_cell(grid, 2, 1);
        const QStringList edited = grid_rows(grid);
        // value(3) is data row 4, the added row, holding the bad time and the chosen bell.
        ASSERT_EQ(edited.value(3), bad + QStringLiteral("|下课|是是是是是否否"));
        // What the grid shows while the message is up.
        QStringList at_message;
        // Replaces the warning hook to record, at the moment the message shows, "row,column" of
        // the cursor followed by one colour string per data row.
        installation.services().message_boxes.warning = [&](QWidget*, const QString& text) {
            installation.warnings << text;
            at_message << QStringLiteral("%1,%2").arg(grid.cursor_row()).arg(grid.currentColumn())
                       << colours(grid);
        };

        click_button(*editor, "异形框4");
        delete_closed_windows();

        EXPECT_EQ(installation.questions, QStringList{asked});
        // The message names grid row 4 and repeats the bad text as typed.
        EXPECT_EQ(installation.warnings,
                  QStringList{QStringLiteral("对不起，第4行的时间“%1”无法识别，《铃声》没有保存成功，"
                                             "数据库中原有的内容未改动！请改正这一行后再关闭窗口。")
                                  .arg(bad)});
        ASSERT_FALSE(editor.isNull());
        EXPECT_TRUE(editor->isVisible());
        EXPECT_EQ(grid_rows(grid), edited);
        // The cursor returns to column 0 of the bad row, which alone is painted green.
        EXPECT_EQ(grid.cursor_row(), 4);
        EXPECT_EQ(grid.currentColumn(), 0);
        EXPECT_EQ(installation.state().selected_grid_row, 4);
        EXPECT_EQ(colours(grid), (QStringList{"wwwwwwwww", "wwwwwwwww", "wwwwwwwww", "ggggggggg"}));
        // The same cursor and painting are already in place while the warning shows, not just
        // after it closes.
        EXPECT_EQ(at_message,
                  (QStringList{"4,0", "wwwwwwwww", "wwwwwwwww", "wwwwwwwww", "ggggggggg"}));
        EXPECT_EQ(installation.reloads, 0);
        EXPECT_EQ(installation.stored_rows(), school);
        EXPECT_EQ(installation.timetable(), school_sorted);

        // Correcting only the bad cell lets the same editor store every edit at its next close.
        ASSERT_TRUE(type_in_cell(grid, 4, 0, QStringLiteral("16:00:00")));
        click_button(*editor, "异形框4");
        delete_closed_windows();
        EXPECT_TRUE(editor.isNull());
        // The second close asks again, making two questions in all.
        EXPECT_EQ(installation.questions.size(), 2);
        EXPECT_EQ(installation.reloads, 1);
        // Stored in grid order: the changed 07:35 row first, the added 16:00 row last.
        EXPECT_EQ(installation.stored_rows(),
                  (QStringList{"07:35:00|天气预报|是是是是是否否", school_sorted[1], school_sorted[2],
                               "16:00:00|下课|是是是是是否否"}));
    }
}

// All nine columns lie inside the grid's view, and the time column shows a time
// of day whole, however many rows the timetable has.
TEST(TimetableEditor, AllNineColumnsShowInsideTheGrid) {
    QStringList rows;
    // Forty rows 20 minutes apart: 06:00 plus 39 × 1200 s reaches 19:00:00.
    for (int i = 0; i < 40; ++i)
        rows << QTime(6, 0).addSecs(i * 1200).toString("HH:mm:ss") +
                    QStringLiteral("|上课铃|是是是是是否否");
    // A last row with a late time and a weekend-only tick pattern.
    rows << QStringLiteral("23:58:58|下课|否否否否否是是");
    Installation installation(rows);
    TimetableEditorWindow* editor = installation.open_editor();
    ASSERT_NE(editor, nullptr);
    const GridControl& grid = grid_of(*editor);
    // The summed column widths must fit within the width left beside the scroll bar.
    EXPECT_LE(grid_view::columns_width(grid), grid_view::width_beside_scroll_bar(grid));
    // Every column except the bell column is checked for clipped text; an empty list means none is
    // cut.
    EXPECT_EQ(grid_view::cut_columns(grid, {0, 2, 3, 4, 5, 6, 7, 8}), QStringList());
}

// However far the rows scroll, the header row stays at the top of the view: it
// shows there as before, a click on it still marks a weekday, and the cursor's
// row never hides beneath it.
TEST(TimetableEditor, TheHeaderRowStaysInViewAsTheRowsScroll) {
    QStringList rows;
    for (int i = 0; i < 40; ++i)
        rows << QTime(6, 0).addSecs(i * 1200).toString("HH:mm:ss") +
                    QStringLiteral("|上课铃|是是是是是否否");
    Installation installation(rows);
    TimetableEditorWindow* editor = installation.open_editor();
    ASSERT_NE(editor, nullptr);
    GridControl& grid = grid_of(*editor);
    // The top of the grid left of its scroll bar, whose slider moves.
    const QRect header_strip(0, 0, grid.viewport()->geometry().right() + 1,
                             grid.frameWidth() + grid.rowHeight(0));
    // A picture of the header strip, taken before any scrolling.
    const QImage header = grid.grab(header_strip).toImage();

    grid.scrollToBottom();
    // More than 20 steps down makes sure the rows really moved.
    ASSERT_GT(grid.verticalScrollBar()->value(), 20);
    // A pixel-equal picture after scrolling shows the header still sits at the top.
    EXPECT_EQ(grid.grab(header_strip).toImage(), header);

    // Middle of column 4 (周三), at the vertical middle of the header strip.
    const QPoint on_周三(grid.viewport()->geometry().left() + grid.columnViewportPosition(4) +
                           grid.columnWidth(4) / 2,
                       header_strip.center().y());
    // childAt finds whichever widget draws the header at that point, so the click goes where a
    // user's would.
    QWidget* under = grid.childAt(on_周三);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&grid, on_周三));
    // The header click still marks column 4 as the weekday column after scrolling.
    EXPECT_EQ(installation.state().editor_day_column, 4);

    // Row 40 is the last data row.
    click_cell(grid, 40, 1);
    ASSERT_EQ(grid.cursor_row(), 40);
    // Steps up one row at a time to row 1, checking each stop.
    for (int row = 39; row >= 1; --row) {
        QTest::keyClick(&grid, Qt::Key_Up);
        ASSERT_EQ(grid.cursor_row(), row);
        // The cursor cell's top must be at least one row height down, so the header never covers
        // it.
        EXPECT_GE(grid.visualRect(grid.currentIndex()).top(), grid.rowHeight(0)) << row;
    }
}

// Rows that 添加 and 插入 make are centred like the rest, the header row too.
TEST(TimetableEditor, AddedAndInsertedRowsAreCentred) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    GridControl& grid = grid_of(editor);
    click_button(editor, "异形框1");  // row 4
    click_cell(grid, 2, 0);
    click_button(editor, "异形框3");  // a new row 2
    // The insert at row 2 pushed the row added at 4 down to 5.
    ASSERT_TRUE(type_in_cell(grid, 5, 0, QStringLiteral("16:00:00")));
    ASSERT_TRUE(type_in_cell(grid, 2, 0, QStringLiteral("09:00:00")));
    ASSERT_NO_FATAL_FAILURE(choose_bell(grid, 2, QStringLiteral("下课")));
    // Checks the time and bell items of every row, header row 0 included.
    for (int row = 0; row < grid.row_count(); ++row) {
        for (int column : {0, 1}) {
            SCOPED_TRACE(QStringLiteral("%1,%2").arg(row).arg(column).toStdString());
            ASSERT_NE(grid.item(row, column), nullptr);
            EXPECT_EQ(grid.item(row, column)->textAlignment(), Qt::AlignCenter);
        }
    }
}

TEST(TimetableEditor, SavingNoRowsLeavesAnEmptyTimetable) {
    Installation installation(school);
    TimetableEditorWindow* opened = installation.open_editor();
    ASSERT_NE(opened, nullptr);
    TimetableEditorWindow& editor = *opened;
    // Row 1 stays selected, so each delete takes whatever row is now at row 1.
    click_cell(grid_of(editor), 1, 0);
    for (int i = 0; i < 3; ++i) click_button(editor, "异形框2");
    // Only the header row is left.
    EXPECT_EQ(grid_of(editor).row_count(), 1);
    click_button(editor, "异形框4");
    EXPECT_TRUE(installation.stored_rows().isEmpty());
    // The reload leaves timetable_row_count at 0.
    EXPECT_EQ(installation.state().timetable_row_count, 0);
    // The main window's grid keeps just its header row.
    EXPECT_EQ(installation.window().ui.高级表格1->row_count(), 1);
}
