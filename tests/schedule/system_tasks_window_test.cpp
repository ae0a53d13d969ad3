// The system-tasks window over a real sys.mdb: the grid it opens with, the 项目
// choices, and what each way of closing it stores and reloads.
#include "schedule/system_tasks_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QPointer>
#include <QTest>
#include <functional>

#include "core/database_loading.h"
#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/database.h"
#include "platform/date_time_text.h"
#include "platform/record_set.h"
#include "platform/replace_table.h"
#include "platform/second_ticker.h"
#include "platform/windows_colour.h"
#include "schedule/clock_tick.h"
#include "schedule/task_grid.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"
#include "support/grid_input.h"
#include "support/grid_view.h"
#include "support/test_window.h"

namespace {

// The password installed into services and used for every create and open of sys.mdb.
const QString password = QStringLiteral("1234567");
const QString asked = QStringLiteral("是否确定修改!!!");

// Records of table 系统任务 written "事件|重复|日期|时间|项目".
const QStringList school{QStringLiteral("切换电台|星期一|2026-03-01|07:00:00|电台二"),
                         QStringLiteral("关机|每天|2026-03-01|18:00:00|"),
                         QStringLiteral("切换音乐列表|仅运行一次|2026-03-05|12:00:00|午间")};

struct Installation {
    Installation() {
        services().install.database_password = password;
        // Warnings are collected instead of shown, so tests can count them and read their text.
        services().message_boxes.warning = [this](QWidget*, const QString& text) {
            warnings << text;
        };
        // Each question is recorded and answered with answer_ok, which a case sets before closing
        // to choose OK or Cancel.
        services().message_boxes.ok_cancel = [this](QWidget*, const QString& text) {
            questions << text;
            return answer_ok;
        };
        // Counts each reload the window asks for and runs the tasks part of it, so in-memory tasks
        // follow what was stored.
        window().set_reload_hook([this] {
            ++reloads;
            reload();
        });
        wire_system_tasks_window(window());
        // These names feed the 项目 choices: stations for 切换电台 and music lists for 切换音乐列表.
        state().station_names.append(QStringLiteral("电台一"));
        state().station_names.append(QStringLiteral("电台二"));
        state().music_list_names.append(QStringLiteral("晨读"));
        state().music_list_names.append(QStringLiteral("午间"));
        // made_ keeps whether the file was made; open refuses to open a window without it.
        made_ = store(school);
        // Loads the stored school tasks into memory, which is what the window opens on.
        reload();
    }

    PlatformServices& services() { return test.services; }
    MainWindow& window() { return test.window; }
    ProgramState& state() { return test.state; }
    QString sys_mdb() const { return test.base.file(QStringLiteral("sys.mdb")); }

    // sys.mdb anew, its table 系统任务 holding `tasks`; false, and reported, when
    // it could not be made.
    [[nodiscard]] bool store(const QStringList& tasks) {
        // Removes any earlier file so create starts from nothing, and the table ends up holding
        // exactly tasks.
        QFile::remove(sys_mdb());
        QList<QStringList> records;
        // Splitting on '|' keeps empty fields, so the 关机 record gets an empty 项目 as its fifth
        // field.
        for (const QString& task : tasks) records << task.split(u'|');
        Database database;
        // && stops at the first failing step: open runs only on a created file, and the table is
        // written only into an open database.
        const bool stored = Database::create(sys_mdb(), password) &&
                            database.open(sys_mdb(), password) &&
                            replace_table(database, QStringLiteral("系统任务"),
                                          task_grid::create_statement, records);
        // gtest's ASSERT cannot be used in a function returning bool, so the failure is recorded
        // and the result is passed on to made_.
        EXPECT_TRUE(stored) << "sys.mdb with table 系统任务 could not be made";
        return stored;
    }

    // Reads table 系统任务 back in rowid order, joining fields with '|' in column order. This is the
    // form of school, so results compare with the expected lists directly.
    QStringList stored() {
        Database database;
        EXPECT_TRUE(database.open(sys_mdb(), password));
        RecordSet records;
        EXPECT_TRUE(
            records.open(database, QStringLiteral("select * from 系统任务 order by rowid")));
        QStringList out;
        for (records.move_first(); !records.eof(); records.move_next()) {
            QStringList fields;
            for (const QString& name : records.field_names()) fields << records.field(name);
            out << fields.join(u'|');
        }
        return out;
    }

    // The tasks part of the program's reload.
    void reload() {
        // Reads the system tables from the path the main window uses, with the installed password,
        // then applies only the tasks.
        SystemTables tables =
            read_system_tables(system_database_path(window()), services().install.database_password);
        apply_system_tasks(window(), tables);
    }

    // Joins the five parallel task lists, position 1 to size(), into the school form, so memory
    // can be checked against the file.
    QStringList tasks_in_memory() {
        QStringList out;
        for (int i = 1; i <= state().task_events.size(); ++i)
            out << QStringList{state().task_events.at(i), state().task_repeats.at(i),
                               state().task_dates.at(i), state().task_times.at(i),
                               state().task_items.at(i)}
                       .join(u'|');
        return out;
    }

    // The system-tasks window, opened with its button on the installation made
    // by the constructor; nullptr when either did not come about: the test
    // asserts it.
    [[nodiscard]] SystemTasksWindow* open() {
        // Without sys.mdb no click is made, and the caller's ASSERT on nullptr stops the test.
        if (!made_) return nullptr;
        window().ui.按钮3->click();
        // Finds the window among the main window's children; nullptr if the click opened none.
        return window().findChild<SystemTasksWindow*>();
    }

    TestWindow test;
    QStringList warnings;
    QStringList questions;
    bool answer_ok = true;
    int reloads = 0;

private:
    bool made_ = false;  // sys.mdb as the constructor was asked for
};

// The grid's data rows in school form, header excluded, so they compare with school and stored().
QStringList rows_of(const GridControl& grid) {
    QStringList out;
    for (const QStringList& fields : task_grid::records(grid)) out << fields.join(u'|');
    return out;
}

void user_type(GridControl& grid, int row, int column, const QString& text) {
    // An empty cell has no item, so one is made first. The text is then set directly, with no
    // editor or drop-down, which lets tests put any text, even unreadable text, into a cell.
    if (!grid.item(row, column)) grid.setItem(row, column, new QTableWidgetItem);
    grid.item(row, column)->setText(text);
}

// What the drop-down of a cell offers when the user starts to edit it.
QStringList offered(GridControl& grid, int row, int column) {
    const QModelIndex cell = grid.model()->index(row, column);
    // An editor that is not a combo box leaves box null, and the list comes back empty.
    grid.edit(cell);
    auto* box = qobject_cast<QComboBox*>(grid.indexWidget(cell));
    QStringList items;
    for (int i = 0; box && i < box->count(); ++i) items << box->itemText(i);
    return items;
}

// The data rows with a green cell, as "4" or "2 4".
QString green_rows(const GridControl& grid) {
    QStringList rows;
    // Row 0 is the header and is skipped; break lists a row once however many of its cells are
    // green.
    for (int row = 1; row < grid.row_count(); ++row) {
        for (int column = 0; column < grid.column_count(); ++column) {
            if (grid.background(row, column) == windows_colour::green) {
                rows << QString::number(row);
                break;
            }
        }
    }
    return rows.join(u' ');
}

// Delivers pending DeferredDelete events, so a window destroyed by deferred deletion on close is
// gone before its QPointer is checked.
void delete_closed_windows() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Monday to Sunday, in the order the grid offers them after 仅运行一次 and 每天 for 重复, and as 项目 choices
// for 切换星期.
const QStringList weekdays{"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};

}  // namespace

// tasks_modified is set to 1 first so its reset on opening shows. A header row plus the three
// school tasks gives row_count 4.
TEST(SystemTasksWindow, OpensOnTheTasksInMemory) {
    Installation installation;
    installation.state().tasks_modified = 1;
    SystemTasksWindow* opened = installation.open();
    ASSERT_NE(opened, nullptr);
    SystemTasksWindow& window = *opened;
    GridControl& grid = *window.ui.高级表格1;

    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "系统任务");
    EXPECT_EQ(window.windowModality(), Qt::WindowModal);
    EXPECT_EQ(window.parentWidget(), &installation.window());
    EXPECT_EQ(installation.state().tasks_modified, 0);
    EXPECT_EQ(grid.row_count(), 4);
    EXPECT_EQ(rows_of(grid), school);
    QStringList headers;
    for (int column = 0; column < 5; ++column) headers << grid.text(0, column);
    EXPECT_EQ(headers.join(u' '), "事件 重复 起始日期 时间 项目");
    using Kind = GridControl::ColumnKind;
    EXPECT_EQ(grid.column_kind(0), Kind::drop_down);
    EXPECT_EQ(grid.column_kind(1), Kind::drop_down);
    EXPECT_EQ(grid.column_kind(2), Kind::date);
    EXPECT_EQ(grid.column_kind(3), Kind::text);
    EXPECT_EQ(grid.column_kind(4), Kind::drop_down);
    EXPECT_EQ(grid.column_items(0).join(u' '),
              "切换音乐列表 切换电台 切换星期 网络校对时间 开启运行时间表 关闭运行时间表 关机 "
              "开功放 关功放");
    EXPECT_EQ(grid.column_items(1), (QStringList{"仅运行一次", "每天"} + weekdays));
    EXPECT_TRUE(grid.column_items(4).isEmpty());
    EXPECT_EQ(grid.column_width(0), 100);
    EXPECT_EQ(grid.column_width(1), 70);
    EXPECT_EQ(grid.column_width(2), 80);
    EXPECT_EQ(grid.column_width(4), 100);
}

TEST(SystemTasksWindow, ItemChoicesFollowTheEventOfTheCursorRow) {
    Installation installation;
    SystemTasksWindow* opened = installation.open();
    ASSERT_NE(opened, nullptr);
    SystemTasksWindow& window = *opened;
    GridControl& grid = *window.ui.高级表格1;
    window.ui.按钮1->click();  // row 4, empty

    // Clicking a row's 事件 cell moves the cursor there, and the 项目 choices follow that row's event.
    const std::pair<int, QStringList> cases[] = {
        {1, {"电台一", "电台二"}},  // 切换电台
        {2, {}},                    // 关机
        {3, {"晨读", "午间"}},      // 切换音乐列表
        {4, {}},                    // appended
    };
    for (const auto& [row, items] : cases) {
        SCOPED_TRACE(row);
        click_cell(grid, row, 0);
        EXPECT_EQ(grid.column_items(4), items);
    }
    // A header click moves no cursor: the list stays that of row 1.
    click_cell(grid, 1, 0);
    click_cell(grid, 0, 2);
    EXPECT_EQ(grid.column_items(4), (QStringList{"电台一", "电台二"}));

    // 切换星期 chosen in row 2 reaches the list when the user next edits a cell.
    click_cell(grid, 2, 0);
    ASSERT_NO_FATAL_FAILURE(choose_in_drop_down(grid, 2, 0, QStringLiteral("切换星期")));
    // column_items still holds row 2's old, empty list here; only opening an editor brings the
    // weekdays.
    EXPECT_TRUE(grid.column_items(4).isEmpty());
    EXPECT_EQ(offered(grid, 2, 4), weekdays);
    EXPECT_EQ(installation.state().tasks_modified, 1);
    // The 项目 text stays what it was.
    EXPECT_EQ(grid.text(1, 4), "电台二");
}

TEST(SystemTasksWindow, EachWayOfClosing) {
    struct Case {
        const char* what;
        std::function<void(GridControl&, SystemTasksWindow&)> edit;
        bool ok;
        QStringList questions;
        int reloads;
        QStringList stored;
    };
    const QString changed = QStringLiteral("关机|每天|2026-03-01|17:30:00|");
    const Case cases[] = {
        {"nothing", [](GridControl&, SystemTasksWindow&) {}, true, {}, 0, school},
        {"添加 only",
         [](GridControl&, SystemTasksWindow& w) { w.ui.按钮1->click(); },
         true,
         {},
         0,
         school},
        {"change, OK",
         [](GridControl& grid, SystemTasksWindow&) {
             user_type(grid, 2, 3, QStringLiteral("17:30:00"));
         },
         true,
         {asked},
         1,
         {school[0], changed, school[2]}},
        {"change, Cancel",
         [](GridControl& grid, SystemTasksWindow&) {
             user_type(grid, 2, 3, QStringLiteral("17:30:00"));
         },
         false,
         {asked},
         1,
         school},
        {"删除, OK",
         [](GridControl& grid, SystemTasksWindow& w) {
             click_cell(grid, 2, 1);
             w.ui.按钮2->click();
         },
         true,
         {asked},
         1,
         {school[0], school[2]}},
        {"删除 every row, OK",
         [](GridControl& grid, SystemTasksWindow& w) {
             click_cell(grid, 1, 0);
             // Three clicks from row 1 remove all three data rows, leaving only the header, so the
             // saved table is empty.
             for (int i = 0; i < 3; ++i) w.ui.按钮2->click();
             EXPECT_EQ(grid.row_count(), 1);
         },
         true,
         {asked},
         1,
         {}},
        {"an added row left empty, saved with a change",
         [](GridControl& grid, SystemTasksWindow& w) {
             // The empty row from 添加 is stored as five empty fields, "||||", once another change
             // makes the close save.
             w.ui.按钮1->click();
             user_type(grid, 2, 3, QStringLiteral("17:30:00"));
         },
         true,
         {asked},
         1,
         {school[0], changed, school[2], "||||"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Installation installation;
        installation.answer_ok = c.ok;
        // QPointer turns null when the window is destroyed, which shows that closing deleted it.
        QPointer<SystemTasksWindow> window = installation.open();
        ASSERT_TRUE(window);
        c.edit(*window->ui.高级表格1, *window);
        window->close();
        delete_closed_windows();
        EXPECT_TRUE(window.isNull());
        EXPECT_EQ(installation.questions, c.questions);
        EXPECT_EQ(installation.reloads, c.reloads);
        EXPECT_EQ(installation.stored(), c.stored);
        // Memory equal to the file shows the reload read back what was saved or, after Cancel,
        // what was kept.
        EXPECT_EQ(installation.tasks_in_memory(), c.stored);
        EXPECT_TRUE(installation.warnings.isEmpty());
    }
}

// A row that 添加 appends is centred like the rest: what the user puts in it too.
TEST(SystemTasksWindow, AnAddedRowIsCentred) {
    Installation installation;
    SystemTasksWindow* opened = installation.open();
    ASSERT_NE(opened, nullptr);
    SystemTasksWindow& window = *opened;
    GridControl& grid = *window.ui.高级表格1;
    // 添加 appends row 4 after the three school rows; the following values go through the real
    // editors, unlike user_type.
    window.ui.按钮1->click();
    ASSERT_NO_FATAL_FAILURE(choose_in_drop_down(grid, 4, 0, QStringLiteral("关机")));
    ASSERT_TRUE(type_in_cell(grid, 4, 3, QStringLiteral("18:00:00")));
    for (int column = 0; column < task_grid::column_count; ++column) {
        SCOPED_TRACE(column);
        ASSERT_NE(grid.item(4, column), nullptr);
        EXPECT_EQ(grid.item(4, column)->textAlignment(), Qt::AlignCenter);
    }
    // value(3) is the fourth data row; its untouched 重复, 日期 and 项目 fields come out empty between
    // the bars.
    EXPECT_EQ(rows_of(grid).value(3), "关机|||18:00:00|");
}

TEST(SystemTasksWindow, DeleteNeverTakesTheHeaderRow) {
    Installation installation;
    SystemTasksWindow* opened = installation.open();
    ASSERT_NE(opened, nullptr);
    SystemTasksWindow& window = *opened;
    GridControl& grid = *window.ui.高级表格1;
    click_cell(grid, 0, 1);  // the header row: no cursor
    // With no cursor, 删除 removes nothing, yet tasks_modified still becomes 1.
    window.ui.按钮2->click();
    EXPECT_EQ(grid.row_count(), 4);
    EXPECT_EQ(grid.text(0, 0), "事件");
    EXPECT_EQ(rows_of(grid), school);
    EXPECT_EQ(installation.state().tasks_modified, 1);
}

// A date or time that is no date or time is not stored: the table keeps what it
// had, and the user is told.
TEST(SystemTasksWindow, AnUnreadableTimeKeepsTheStoredTasks) {
    Installation installation;
    SystemTasksWindow* opened = installation.open();
    ASSERT_NE(opened, nullptr);
    SystemTasksWindow& window = *opened;
    // Closing with this text gives one warning and no reload; the window stays visible, and both
    // file and memory keep school.
    user_type(*window.ui.高级表格1, 1, 3, QStringLiteral("七点"));
    window.close();
    EXPECT_EQ(installation.warnings.size(), 1);
    EXPECT_EQ(installation.reloads, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(installation.stored(), school);
    EXPECT_EQ(installation.tasks_in_memory(), school);
}

// A date or time the database cannot take refuses the whole save, yet every edit
// stays: the window stays open on the first task that could not be stored, on
// the cell at fault, the message names the task, and nothing is reloaded. Put
// right, the same edits are stored at the next close.
TEST(SystemTasksWindow, AFailedSaveKeepsEveryEditAndStaysOnTheTaskItCouldNotStore) {
    struct Case {
        int column;
        const char* bad;
        const char* field;
    };
    const QString changed = QStringLiteral("关机|每天|2026-03-01|17:30:00|");
    // Each case puts one bad value in row 4: a time with a full-width colon, an hour past 23, or a
    // month past 12.
    for (const Case& c : {Case{3, "8：00", "时间"}, Case{3, "25:00:00", "时间"},
                          Case{2, "2026-13-01", "日期"}}) {
        SCOPED_TRACE(c.bad);
        Installation installation;
        QPointer<SystemTasksWindow> window = installation.open();
        ASSERT_TRUE(window);
        GridControl& grid = *window->ui.高级表格1;
        // A valid edit in row 2 shows that good edits are not lost when row 4 refuses the save.
        user_type(grid, 2, 3, QStringLiteral("17:30:00"));
        window->ui.按钮1->click();  // row 4
        ASSERT_NO_FATAL_FAILURE(choose_in_drop_down(grid, 4, 0, QStringLiteral("关功放")));
        ASSERT_NO_FATAL_FAILURE(choose_in_drop_down(grid, 4, 1, QStringLiteral("每天")));
        user_type(grid, 4, 2, QStringLiteral("2026-03-02"));
        user_type(grid, 4, 3, QStringLiteral("18:00:00"));
        user_type(grid, 4, c.column, QString::fromUtf8(c.bad));
        // Moves the cursor away to row 1, so the window can be seen to bring it back to the faulty
        // cell.
        click_cell(grid, 1, 0);
        const QStringList edited = rows_of(grid);
        // Where the cursor stands, and the rows painted green, while the message is up.
        QStringList at_message;
        // At the moment of the warning, records the cursor as "row,column" and the green rows. The
        // window must already stand on the bad cell with row 4 marked.
        installation.services().message_boxes.warning = [&](QWidget*, const QString& text) {
            installation.warnings << text;
            at_message << QStringLiteral("%1,%2").arg(grid.cursor_row()).arg(grid.currentColumn())
                       << green_rows(grid);
        };

        window->close();
        delete_closed_windows();

        EXPECT_EQ(installation.questions, QStringList{asked});
        // The message names grid row 4, the field and the exact text that failed.
        EXPECT_EQ(installation.warnings,
                  QStringList{QStringLiteral("对不起，第4行的%1“%2”无法识别，《系统任务》没有保存成功，"
                                             "数据库中原有的内容未改动！请改正这一行后再关闭窗口。")
                                  .arg(QString::fromUtf8(c.field), QString::fromUtf8(c.bad))});
        ASSERT_FALSE(window.isNull());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(rows_of(grid), edited);
        EXPECT_EQ(grid.cursor_row(), 4);
        EXPECT_EQ(grid.currentColumn(), c.column);
        EXPECT_EQ(at_message, (QStringList{QStringLiteral("4,%1").arg(c.column), "4"}));
        EXPECT_EQ(green_rows(grid), "4");
        EXPECT_EQ(installation.reloads, 0);
        EXPECT_EQ(installation.stored(), school);
        EXPECT_EQ(installation.tasks_in_memory(), school);

        // The mark goes once the user moves on.
        click_cell(grid, 2, 0);
        EXPECT_EQ(green_rows(grid), "");
        // Both cells are rewritten because the bad value sat in either the date or the time
        // column.
        user_type(grid, 4, 2, QStringLiteral("2026-03-02"));
        user_type(grid, 4, 3, QStringLiteral("18:00:00"));
        window->close();
        delete_closed_windows();
        EXPECT_TRUE(window.isNull());
        // The second close asks again and saves, with one reload. The file then holds the row 2
        // change and the new row 4.
        EXPECT_EQ(installation.questions.size(), 2);
        EXPECT_EQ(installation.reloads, 1);
        const QStringList saved{school[0], changed, school[2],
                                QStringLiteral("关功放|每天|2026-03-02|18:00:00|")};
        EXPECT_EQ(installation.stored(), saved);
        EXPECT_EQ(installation.tasks_in_memory(), saved);
    }
}

// Dates typed key by key into the date editor, as staff type them, are the
// dates shown and stored, whatever the cell held before; the editor shows the
// whole date.
TEST(SystemTasksWindow, ADateTypedIntoItsEditorIsTheDateStored) {
    struct Case {
        const char* before;
        const char* typed;
        const char* held;
    };
    // Dates typed with dashes, slashes or dots, with one- or two-digit month and day, are held
    // with a four-digit year and two-digit month and day. This holds whether the cell was empty or
    // filled before.
    const Case cases[] = {
        {"", "2026-03-01", "2026-03-01"},
        {"", "2027-01-05", "2027-01-05"},
        {"2026-09-01", "2026-10-01", "2026-10-01"},
        {"2026-09-01", "2026-3-1", "2026-03-01"},
        {"2026-09-01", "2026/3/1", "2026-03-01"},
        {"2026-09-01", "2026/1/5", "2026-01-05"},
        {"2026-09-01", "2026/11/30", "2026-11-30"},
        {"2026-09-01", "2026.12.31", "2026-12-31"},
    };
    Installation installation;
    SystemTasksWindow* opened = installation.open();
    ASSERT_NE(opened, nullptr);
    SystemTasksWindow& window = *opened;
    // Makes the window active before typing; the wait fails the test if it never becomes active.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    GridControl& grid = *window.ui.高级表格1;
    QStringList stored = school;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        window.ui.按钮1->click();
        // The row 添加 just appended is the last one, since each case adds another row.
        const int row = grid.row_count() - 1;
        user_type(grid, row, 2, QString::fromUtf8(c.before));
        const QModelIndex cell = grid.model()->index(row, 2);
        grid.setCurrentIndex(cell);
        grid.edit(cell);
        auto* editor = qobject_cast<QDateEdit*>(grid.indexWidget(cell));
        ASSERT_NE(editor, nullptr);
        // The editor is at least as wide as its size hint and lies inside the viewport, so the
        // whole date shows.
        EXPECT_GE(editor->width(), editor->sizeHint().width());
        EXPECT_TRUE(grid.viewport()->rect().contains(editor->geometry()));
        QTest::keyClicks(editor, QString::fromUtf8(c.typed));
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(grid.text(row, 2), QString::fromUtf8(c.held));
        // Each case's row holds only a date, so it is stored as "||date||"; the expected list
        // grows per case and is compared once, after the last close.
        stored << QStringLiteral("||%1||").arg(QString::fromUtf8(c.held));
    }
    window.close();
    EXPECT_EQ(installation.stored(), stored);
}

// The window opens where the main window first stood, and its five columns lie
// inside the grid's view with their words and a time of day shown whole.
TEST(SystemTasksWindow, OpensAt50And50WithEveryColumnInsideTheGrid) {
    Installation installation;
    // Replaces memory with thirty rows of long texts without touching sys.mdb, since the window
    // opens on memory, not the file.
    installation.state().task_events.clear();
    installation.state().task_repeats.clear();
    installation.state().task_dates.clear();
    installation.state().task_times.clear();
    installation.state().task_items.clear();
    for (int i = 0; i < 30; ++i) {
        installation.state().task_events.append(QStringLiteral("开启运行时间表"));
        installation.state().task_repeats.append(QStringLiteral("仅运行一次"));
        installation.state().task_dates.append(QStringLiteral("2026-12-31"));
        installation.state().task_times.append(QStringLiteral("23:58:58"));
        installation.state().task_items.append(QStringLiteral("星期三"));
    }
    SystemTasksWindow* opened = installation.open();
    ASSERT_NE(opened, nullptr);
    SystemTasksWindow& window = *opened;
    // The window sits at 50,50 and is 502 by 315, with the grid at 16,16 and 464 by 232. The
    // columns must fit beside the scroll bar, with none cut.
    EXPECT_EQ(window.pos(), QPoint(50, 50));
    EXPECT_EQ(window.size(), QSize(502, 315));
    const GridControl& grid = *window.ui.高级表格1;
    EXPECT_EQ(grid.geometry(), QRect(16, 16, 464, 232));
    EXPECT_LE(grid_view::columns_width(grid), grid_view::width_beside_scroll_bar(grid));
    EXPECT_EQ(grid_view::cut_columns(grid, {0, 1, 2, 3, 4}), QStringList());
}

// A task added for later today runs at its time once the window has saved it.
TEST(SystemTasksWindow, ASavedTaskForLaterTodayRunsAtItsTime) {
    // Saving must update the tasks the clock tick runs, not just the file: here, a 切换星期 task for
    // today at 08:00:05 naming 星期三.
    Installation installation;
    TestWindow& test = installation.test;
    PlaybackSession playback(test.window);
    WeatherSession weather(test.window);
    wire_clock_tick(playback, weather, {});
    test.clock.set(test.clock.now().addMSecs(-500));
    test.window.时钟2->start();
    SystemTasksWindow* opened = installation.open();
    ASSERT_NE(opened, nullptr);
    SystemTasksWindow& window = *opened;
    GridControl& grid = *window.ui.高级表格1;
    window.ui.按钮1->click();
    ASSERT_NO_FATAL_FAILURE(choose_in_drop_down(grid, 4, 0, QStringLiteral("切换星期")));
    ASSERT_NO_FATAL_FAILURE(choose_in_drop_down(grid, 4, 1, QStringLiteral("仅运行一次")));
    user_type(grid, 4, 2, date_time_text::format_date(test.clock.now().date()));
    user_type(grid, 4, 3, QStringLiteral("08:00:05"));
    // Puts the cursor on row 4 first, so the 项目 drop-down offers the weekdays of its 切换星期 event.
    click_cell(grid, 4, 4);
    ASSERT_NO_FATAL_FAILURE(choose_in_drop_down(grid, 4, 4, QStringLiteral("星期三")));
    window.close();

    // Four tasks in memory show the close saved the new row and reloaded it.
    EXPECT_EQ(installation.state().task_events.size(), 4);
    // At 08:00:04.900 the task has not run. One more second passes 08:00:05, and Wednesday is
    // ticked: override 1 and timetable_weekday 4, counting Sunday as 1.
    test.scheduler.advance_to(QDateTime(test.clock.now().date(), QTime(8, 0, 4, 900)));
    EXPECT_EQ(installation.state().weekday_override, 0);
    test.scheduler.advance(1000);
    EXPECT_EQ(installation.state().weekday_override, 1);
    EXPECT_EQ(installation.state().timetable_weekday, 4);
}
