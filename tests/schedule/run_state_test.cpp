/*
 * Tests the main window's run-state operations on a fresh fixture per test. Starting and stopping
 * the timetable store a setting, switch 时钟1 and colour the 打铃状态 lamp. The seven weekday overrides
 * are reached either by clicking their menu items or by calling their functions directly. The 周态
 * board text is checked for each weekday in force. Time moves only through the simulated
 * scheduler, and a counter stands in for 时钟1's handler.
 */
#include <gtest/gtest.h>

#include <QAction>

#include "core/settings.h"
#include "platform/second_ticker.h"
#include "platform/windows_colour.h"
#include "schedule/run_state_menu.h"
#include "schedule/timetable_run_state.h"
#include "schedule/weekday_override.h"
#include "support/test_window.h"

namespace {

// A Tuesday (Weekday 3), so today's weekday differs from every day the cases choose.
const QDateTime tuesday_morning(QDate(2024, 5, 14), QTime(8, 0, 0, 500));

class RunStateTest : public ::testing::Test {
protected:
    RunStateTest() {
        wire_run_state(w.window);
        // Counts each 时钟1 firing so tests can compare it with the simulated time advanced: 3000 ms
        // while running gives 3.
        w.window.时钟1->set_handler([this](const QDateTime&) { ++ticks; });
    }
    // Reads the persisted state back from the settings under base_dir, so tests check what was
    // written and not only the in-memory flag.
    QString stored_state() { return read_setting(w.state.base_dir, week_keys::timetable_state); }

    TestWindow w{tuesday_morning};
    int ticks = 0;
};

// Start writes "1", sets timetable_running, activates 时钟1 and turns the lamp green. Stop reverses
// each of these, and the count still at 3 after three more seconds shows 时钟1 no longer fires.
TEST_F(RunStateTest, StartAndStopStoreTheStateAndDriveTimerAndLamp) {
    w.window.ui.action_start_timetable->trigger();
    EXPECT_EQ(stored_state(), QStringLiteral("1"));
    EXPECT_EQ(w.state.timetable_running, 1);
    EXPECT_TRUE(w.window.时钟1->is_active());
    EXPECT_EQ(w.window.ui.打铃状态->colour(), windows_colour::green);
    w.scheduler.advance(3000);
    EXPECT_EQ(ticks, 3);

    w.window.ui.action_stop_timetable->trigger();
    EXPECT_EQ(stored_state(), QStringLiteral("0"));
    EXPECT_EQ(w.state.timetable_running, 0);
    EXPECT_FALSE(w.window.时钟1->is_active());
    EXPECT_EQ(w.window.ui.打铃状态->colour(), windows_colour::black);
    w.scheduler.advance(3000);
    EXPECT_EQ(ticks, 3);
}

// A second start between ticks must add no further ticking: 1500 ms, a second start, then 1500 ms
// more still gives 3 ticks, one per second.
TEST_F(RunStateTest, StartingTwiceKeepsOneTickPerSecond) {
    start_timetable(w.window);
    w.scheduler.advance(1500);
    start_timetable(w.window);
    w.scheduler.advance(1500);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(stored_state(), QStringLiteral("1"));
    EXPECT_EQ(w.window.ui.打铃状态->colour(), windows_colour::green);
}

// Stop writes "0" and shows the black lamp even when nothing was started first.
TEST_F(RunStateTest, StopWithoutStartStoresZero) {
    stop_timetable(w.window);
    EXPECT_EQ(stored_state(), QStringLiteral("0"));
    EXPECT_FALSE(w.window.时钟1->is_active());
    EXPECT_EQ(w.window.ui.打铃状态->colour(), windows_colour::black);
}

// How a step reaches the operation: a click on the menu item, or a direct call
// as the system task "切换星期" makes it.
enum class Via { menu, task };

struct OverrideStep {
    Via via;
    const char* item;
};

// Weekdays here run from 1 for Sunday to 7 for Saturday, and today, a Tuesday, is 3.
struct OverrideCase {
    const char* name;
    std::vector<OverrideStep> steps;
    const char* ticked;  // "" when no item carries the tick
    int weekday_override;
    int timetable_weekday;
};

// gtest calls PrintTo to show a parameter in failure output; printing the name keeps messages
// readable instead of a byte dump.
void PrintTo(const OverrideCase& c, std::ostream* os) { *os << c.name; }

// Lets a Via::task step call the same operation a menu click reaches, without going through the
// menu.
void (*operation_of(const QString& item))(MainWindow&) {
    static const std::map<QString, void (*)(MainWindow&)> operations{
        {QStringLiteral("action_override_monday"), override_monday},
        {QStringLiteral("action_override_tuesday"), override_tuesday},
        {QStringLiteral("action_override_wednesday"), override_wednesday},
        {QStringLiteral("action_override_thursday"), override_thursday},
        {QStringLiteral("action_override_friday"), override_friday},
        {QStringLiteral("action_override_saturday"), override_saturday},
        {QStringLiteral("action_override_sunday"), override_sunday}};
    return operations.at(item);
}

class WeekdayOverrideTest : public RunStateTest,
                            public ::testing::WithParamInterface<OverrideCase> {};

// Ticking Wednesday gives override 1 and weekday 4. Ticking it again clears the tick, back to 0
// and today's 3, however the first tick was made.
TEST_P(WeekdayOverrideTest, TogglesTheItemAndTheWeekdayInForce) {
    const OverrideCase& c = GetParam();
    w.window.ui.周态->setText(QStringLiteral("本日执行周二打铃"));
    const QList<QAction*> items = w.window.ui.menu_override_weekday->actions();
    ASSERT_EQ(items.size(), 7);

    for (const OverrideStep& step : c.steps) {
        const QString item = QString::fromLatin1(step.item);
        if (step.via == Via::menu)
            w.window.findChild<QAction*>(item)->trigger();
        else
            operation_of(item)(w.window);
    }

    for (QAction* item : items) {
        EXPECT_TRUE(item->isCheckable());
        // Each item must stay checkable and be checked exactly when its object name equals the
        // case's ticked name; the streamed name tells which item failed.
        EXPECT_EQ(item->isChecked(), item->objectName() == QString::fromLatin1(c.ticked))
            << item->objectName().toStdString();
    }
    EXPECT_EQ(w.state.weekday_override, c.weekday_override);
    EXPECT_EQ(w.state.timetable_weekday, c.timetable_weekday);
    // Only the ringing tick and the initialisation redraw the board.
    EXPECT_EQ(w.window.ui.周态->text(), QStringLiteral("本日执行周二打铃"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WeekdayOverrideTest,
    ::testing::Values(
        OverrideCase{"WednesdayOnce",
                     {{Via::menu, "action_override_wednesday"}},
                     "action_override_wednesday",
                     1,
                     4},
        OverrideCase{
            "WednesdayTwiceGivesTodayBack",
            {{Via::menu, "action_override_wednesday"}, {Via::menu, "action_override_wednesday"}},
            "",
            0,
            3},
        OverrideCase{"MondayWhileFridayTicked",
                     {{Via::menu, "action_override_friday"}, {Via::menu, "action_override_monday"}},
                     "action_override_monday",
                     1,
                     2},
        OverrideCase{"SundayIsWeekdayOne",
                     {{Via::menu, "action_override_sunday"}},
                     "action_override_sunday",
                     1,
                     1},
        OverrideCase{"SaturdayIsWeekdaySeven",
                     {{Via::task, "action_override_saturday"}},
                     "action_override_saturday",
                     1,
                     7},
        OverrideCase{
            "TaskNamingTheTickedDayClears",
            {{Via::menu, "action_override_thursday"}, {Via::task, "action_override_thursday"}},
            "",
            0,
            3},
        OverrideCase{"ClickOnDayTickedByTaskClears",
                     {{Via::task, "action_override_friday"}, {Via::menu, "action_override_friday"}},
                     "",
                     0,
                     3},
        OverrideCase{"TaskSwitchesDays",
                     {{Via::task, "action_override_monday"}, {Via::task, "action_override_sunday"}},
                     "action_override_sunday",
                     1,
                     1}),
    [](const ::testing::TestParamInfo<OverrideCase>& info) {
        // Each case's name becomes its test name, so names must be unique and use only letters,
        // digits and underscores, as gtest requires.
        return std::string(info.param.name);
    });

// Sets each weekday straight into state and redraws: 1 gives the 周日 text and 7 the 周六 text.
TEST_F(RunStateTest, WeekdayBoardShowsTheWeekdayInForce) {
    const std::vector<std::pair<int, const char*>> cases{
        {1, "本日执行周日打铃"}, {2, "本日执行周一打铃"}, {3, "本日执行周二打铃"},
        {4, "本日执行周三打铃"}, {5, "本日执行周四打铃"}, {6, "本日执行周五打铃"},
        {7, "本日执行周六打铃"}};
    for (const auto& [weekday, text] : cases) {
        w.state.timetable_weekday = weekday;
        show_timetable_weekday(w.window);
        EXPECT_EQ(w.window.ui.周态->text(), QString::fromUtf8(text)) << weekday;
    }
}

// After 5 has drawn the 周四 text, 0, 8 and -1 each leave that text in place.
TEST_F(RunStateTest, WeekdayBoardKeepsItsTextOutsideOneToSeven) {
    show_timetable_weekday(w.window);  // 0 before the first tick
    EXPECT_EQ(w.window.ui.周态->text(), QString());

    w.state.timetable_weekday = 5;
    show_timetable_weekday(w.window);
    for (int weekday : {0, 8, -1}) {
        w.state.timetable_weekday = weekday;
        show_timetable_weekday(w.window);
        EXPECT_EQ(w.window.ui.周态->text(), QStringLiteral("本日执行周四打铃")) << weekday;
    }
}

}  // namespace
