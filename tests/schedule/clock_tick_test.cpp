// 时钟2 in simulated time: the clock text, the weather request, the end of the
// weekday override and the system tasks. The relay port, the machine's power and
// the web clock sync are recording stand-ins that note what reaches them.
#include "schedule/clock_tick.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoroSignal>

#include "core/settings.h"
#include "platform/date_time_text.h"
#include "platform/second_ticker.h"
#include "platform/text.h"
#include "platform/windows_colour.h"
#include "schedule/weekday_override.h"
#include "sound/music_list_file.h"
#include "sound/music_list_window.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"
#include "support/recording_port.h"
#include "support/test_window.h"
#include "support/timetable.h"
#include "support/wait_for.h"

namespace {

using Note = std::function<void(const QString&)>;

class RecordingPower final : public Power {
public:
    explicit RecordingPower(Note note) : note_(std::move(note)) {}
    void power_off() override { note_("power off"); }
    void reboot() override { note_("reboot"); }

private:
    Note note_;
};

// Holds the clock sync until the test opens it.
class Gate : public QObject {
    Q_OBJECT
public:
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

struct Task {
    QString event;
    QString repeat;
    QString date;
    QString time;
    QString item;
};

void set_tasks(ProgramState& state, const QList<Task>& tasks) {
    for (TextArray* array : {&state.task_events, &state.task_repeats, &state.task_dates,
                             &state.task_times, &state.task_items})
        array->clear();
    for (const Task& task : tasks) {
        state.task_events.append(task.event);
        state.task_repeats.append(task.repeat);
        state.task_dates.append(task.date);
        state.task_times.append(task.time);
        state.task_items.append(task.item);
    }
}

const QDate monday(2026, 3, 2);

QDateTime at(const QDate& day, const char* time) {
    return QDateTime(day, date_time_text::parse_time(QString::fromLatin1(time)));
}

class ClockTickTest : public ::testing::Test {
protected:
    ClockTickTest() {
        // No weather host: a due fetch ends at once, and nothing leaves the machine.
        w.services.install.weather_probe_host.clear();
        const Note note = [this](const QString& what) {
            notes << w.clock.now().toString("MM-dd HH:mm:ss ") + what;
        };
        w.state.relay_on_code = "42";
        w.state.relay_off_code = "41";
        w.state.relay_query_code = "43";
        w.window.set_port(std::make_unique<RecordingPort>(note));
        w.services.power = std::make_unique<RecordingPower>(note);
        sync_note = note;
        wire_clock_tick(playback, weather, [this] { return sync(); });
    }

    // Runs 时钟2 over the seconds from `first` to `last`, both included.
    void run_seconds(const QDateTime& first, const QDateTime& last) {
        w.window.时钟2->stop();
        w.clock.set(first.addMSecs(-500));
        w.window.时钟2->start();
        w.scheduler.advance_to(last.addMSecs(500));
    }
    void run_second(const QDateTime& second) { run_seconds(second, second); }

    // The web clock sync as the network layer would run it: it waits at the gate
    // when one is set, then sets the clock.
    QCoro::Task<int> sync() {
        sync_note("sync");
        if (gate) co_await qCoro(gate.get(), &Gate::opened);
        if (sync_sets_clock_to.isValid()) w.clock.set(sync_sets_clock_to);
        answered = true;
        co_return 1;
    }

    TestWindow w{at(monday, "07:00:00")};
    PlaybackSession playback{w.window};
    WeatherSession weather{w.window};
    QStringList notes;
    Note sync_note;
    std::unique_ptr<Gate> gate;
    QDateTime sync_sets_clock_to;
    bool answered = false;
};

TEST_F(ClockTickTest, ShowsTheTimeOfEverySecond) {
    for (const char* time : {"00:00:05", "08:07:09", "23:59:59"}) {
        run_second(at(monday, time));
        EXPECT_EQ(w.window.ui.画板1->text(), time);
    }
}

// A whole Monday: the weather is asked for in the one second 06:23:00; a daily
// task runs once; half-filled shut-down rows never run.
TEST_F(ClockTickTest, ADay) {
    set_tasks(w.state, {{"关机", "每天", "", "", ""},
                        {"关机", "每天", "2026-03-01", "", ""},
                        {"关机", "每天", "", "07:00:00", ""},
                        {"开功放", "每天", "2026-03-01", "07:30:00", ""}});
    QStringList weather_asked;
    w.window.时钟2->stop();
    w.clock.set(at(monday, "00:00:00").addMSecs(-500));
    w.window.时钟2->start();
    for (int second = 0; second < 24 * 3600; ++second) {
        w.scheduler.advance(1000);
        if (!w.state.weather_fetch_date.isEmpty()) {
            weather_asked << w.window.ui.画板1->text();
            w.state.weather_fetch_date.clear();
        }
    }
    EXPECT_EQ(w.window.ui.画板1->text(), "23:59:59");
    EXPECT_EQ(weather_asked, QStringList{"06:23:00"});
    EXPECT_EQ(notes, QStringList{"03-02 07:30:00 on"});
}

struct RepeatCase {
    const char* name;
    const char* repeat;
    const char* date;
    const char* time;
    QStringList runs;  // "MM-dd HH:mm:ss" from Monday 03-02 to Sunday 03-08
};

class ClockTickRepeat : public ClockTickTest, public ::testing::WithParamInterface<RepeatCase> {};

// Each day of one week around midnight and around 07:30, with the timetable's
// Wednesday override in force all week: tasks go by the real weekday.
TEST_P(ClockTickRepeat, RunsTasksOnTheirDays) {
    const RepeatCase& c = GetParam();
    set_tasks(w.state, {{"开功放", c.repeat, c.date, c.time, ""}});
    override_wednesday(w.window);
    for (QDate day = monday; day <= monday.addDays(6); day = day.addDays(1)) {
        run_seconds(at(day, "00:00:00").addSecs(-2), at(day, "00:00:02"));
        run_seconds(at(day, "07:29:58"), at(day, "07:30:02"));
    }
    EXPECT_EQ(notes, c.runs);
    EXPECT_EQ(w.state.weekday_override, 1);
}

const QStringList daily{"03-02 07:30:00 on", "03-03 07:30:00 on", "03-04 07:30:00 on",
                        "03-05 07:30:00 on", "03-06 07:30:00 on", "03-07 07:30:00 on",
                        "03-08 07:30:00 on"};

INSTANTIATE_TEST_SUITE_P(
    Repeats, ClockTickRepeat,
    ::testing::Values(
        RepeatCase{"DailyFromToday", "每天", "2026-03-02", "07:30:00", daily},
        RepeatCase{"DailyFromTomorrow", "每天", "2026-03-03", "7:30:00", daily.mid(1)},
        RepeatCase{"DailySinceLastYear", "每天", "2025-03-02", "07:30:00", daily},
        RepeatCase{"OnceYesterday", "仅运行一次", "2026-03-01", "07:30:00", {}},
        RepeatCase{"OnceLaterToday", "仅运行一次", "2026-03-02", "07:30:00", {daily[0]}},
        RepeatCase{"OnceOnThursday", "仅运行一次", "2026-03-05", "07:30:00", {daily[3]}},
        RepeatCase{"OnceAtMidnight", "仅运行一次", "2026-03-04", "00:00:00", {"03-04 00:00:00 on"}},
        RepeatCase{"Mondays", "星期一", "2026-03-01", "07:30:00", {daily[0]}},
        RepeatCase{"Tuesdays", "星期二", "2026-03-01", "07:30:00", {daily[1]}},
        RepeatCase{"Wednesdays", "星期三", "2026-03-01", "07:30:00", {daily[2]}},
        RepeatCase{"Thursdays", "星期四", "2026-03-01", "07:30:00", {daily[3]}},
        RepeatCase{"Fridays", "星期五", "2026-03-01", "07:30:00", {daily[4]}},
        RepeatCase{"Saturdays", "星期六", "2026-03-01", "07:30:00", {daily[5]}},
        RepeatCase{"Sundays", "星期日", "2026-03-01", "07:30:00", {daily[6]}},
        RepeatCase{"WednesdaysFromNextWeek", "星期三", "2026-03-09", "07:30:00", {}},
        RepeatCase{"OtherRepeatWord", "每周", "2026-03-01", "07:30:00", {}},
        // Unreadable start date or time: never due, not at midnight either.
        RepeatCase{"NoTime", "每天", "2026-03-01", "", {}},
        RepeatCase{"NoStartDate", "每天", "", "07:30:00", {}},
        RepeatCase{"OnceWithoutDateOrTime", "仅运行一次", "", "", {}},
        RepeatCase{"TimeOfNoDay", "每天", "2026-03-01", "25:00:00", {}},
        RepeatCase{"DateOfNoDay", "每天", "2026-02-30", "07:30:00", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTickTest, TasksOfOneSecondRunInTableOrder) {
    set_tasks(w.state, {{"关功放", "每天", "2026-03-01", "08:00:00", ""},
                        {"开功放", "每天", "2026-03-01", "08:00:00", ""},
                        {"开功放", "每天", "2026-03-01", "08:00:01", ""}});
    run_seconds(at(monday, "07:59:59"), at(monday, "08:00:00"));
    EXPECT_EQ(notes, QStringList({"03-02 08:00:00 off", "03-02 08:00:00 on"}));
    EXPECT_EQ(w.state.amp_held_on, 1);
}

TEST_F(ClockTickTest, HoldingTheAmplifierSendsOnlyItsCode) {
    set_tasks(w.state, {{"开功放", "每天", "2026-03-01", "08:00:00", ""},
                        {"关功放", "每天", "2026-03-01", "08:00:05", ""}});
    run_seconds(at(monday, "08:00:00"), at(monday, "08:00:04"));
    EXPECT_EQ(w.state.amp_held_on, 1);
    run_second(at(monday, "08:00:05"));
    EXPECT_EQ(w.state.amp_held_on, 0);
    EXPECT_EQ(notes, QStringList({"03-02 08:00:00 on", "03-02 08:00:05 off"}));
}

TEST_F(ClockTickTest, ShutsTheMachineDownForcedAndIgnoresOtherWords) {
    set_tasks(w.state, {{"重启", "每天", "2026-03-01", "17:00:00", ""},
                        {"关机", "每天", "2026-03-01", "17:00:00", ""}});
    run_seconds(at(monday, "16:59:59"), at(monday, "17:00:01"));
    EXPECT_EQ(notes, QStringList{"03-02 17:00:00 power off"});
}

TEST_F(ClockTickTest, StartsAndStopsTheTimetable) {
    set_tasks(w.state, {{"开启运行时间表", "每天", "2026-03-01", "06:30:00", ""},
                        {"关闭运行时间表", "每天", "2026-03-01", "18:00:00", ""}});
    run_second(at(monday, "06:30:00"));
    EXPECT_EQ(w.state.timetable_running, 1);
    EXPECT_EQ(read_setting(w.state.base_dir, week_keys::timetable_state), "1");
    EXPECT_TRUE(w.window.时钟1->is_active());
    EXPECT_EQ(w.window.ui.打铃状态->colour(), windows_colour::green);
    run_second(at(monday, "18:00:00"));
    EXPECT_EQ(w.state.timetable_running, 0);
    EXPECT_EQ(read_setting(w.state.base_dir, week_keys::timetable_state), "0");
    EXPECT_FALSE(w.window.时钟1->is_active());
    EXPECT_EQ(w.window.ui.打铃状态->colour(), windows_colour::black);
}

struct WeekdaySwitchCase {
    const char* name;
    void (*before)(MainWindow&);  // the override in force, if any
    const char* item;
    const char* ticked;  // objectName of the ticked item, "" for none
    int weekday_override;
    int timetable_weekday;
};

class ClockTickWeekdaySwitch : public ClockTickTest,
                               public ::testing::WithParamInterface<WeekdaySwitchCase> {};

TEST_P(ClockTickWeekdaySwitch, TogglesTheOverride) {
    const WeekdaySwitchCase& c = GetParam();
    if (c.before) c.before(w.window);
    set_tasks(w.state, {{"切换星期", "每天", "2026-03-01", "08:00:00", c.item}});
    run_second(at(monday, "08:00:00"));
    QStringList ticked;
    for (QAction* item : w.window.ui.menu_override_weekday->actions())
        if (item->isChecked()) ticked << item->objectName();
    EXPECT_EQ(ticked, QByteArray(c.ticked).isEmpty() ? QStringList() : QStringList{c.ticked});
    EXPECT_EQ(w.state.weekday_override, c.weekday_override);
    EXPECT_EQ(w.state.timetable_weekday, c.timetable_weekday);
}

INSTANTIATE_TEST_SUITE_P(
    Items, ClockTickWeekdaySwitch,
    ::testing::Values(
        WeekdaySwitchCase{"SetsWednesday", nullptr, "星期三", "action_override_wednesday", 1, 4},
        WeekdaySwitchCase{"SetsSunday", nullptr, "星期日", "action_override_sunday", 1, 1},
        WeekdaySwitchCase{"EndsWednesday", override_wednesday, "星期三", "", 0, 2},
        WeekdaySwitchCase{"ReplacesFriday", override_friday, "星期三", "action_override_wednesday",
                          1, 4},
        WeekdaySwitchCase{"NoWeekdayWord", nullptr, "周三", "", 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTickTest, SwitchesTheMusicList) {
    w.base.write("晨读.emp", text::to_gbk("00002\r\n/音乐/一.mp3\r\n/音乐/二.mp3\r\n"));
    w.base.write("list.emp", text::to_gbk("00001\r\n/音乐/旧.mp3\r\n"));
    w.state.music_list_file = "list.emp";
    load_music_list(w.window);
    toggle_music_list_window(playback, weather);
    set_tasks(w.state, {{"切换音乐列表", "每天", "2026-03-01", "08:00:00", "晨读"}});
    run_second(at(monday, "08:00:00"));
    EXPECT_EQ(w.state.music_list_file, "晨读.emp");
    EXPECT_EQ(read_setting(w.state.base_dir, week_keys::listfile), "晨读.emp");
    EXPECT_EQ(w.state.music_list.items(), QStringList({"/音乐/一.mp3", "/音乐/二.mp3"}));
    EXPECT_EQ(w.state.track_index, 2);
    // The open music-list window shows the new list only.
    const QTreeWidget* view = playback.music_window->ui.播放列表框;
    ASSERT_EQ(view->topLevelItemCount(), 2);
    EXPECT_EQ(view->topLevelItem(0)->text(0), "/音乐/一.mp3");
}

// A list copied from Windows may end in ".EMP": the task switches to that file.
TEST_F(ClockTickTest, SwitchesToAListWhoseExtensionIsNotLowerCase) {
    w.base.write("早操.EMP", text::to_gbk("00001\r\n/音乐/一.mp3\r\n"));
    w.state.music_list_file = "list.emp";
    set_tasks(w.state, {{"切换音乐列表", "每天", "2026-03-01", "08:00:00", "早操"}});
    run_second(at(monday, "08:00:00"));
    EXPECT_EQ(w.state.music_list_file, "早操.EMP");
    EXPECT_EQ(read_setting(w.state.base_dir, week_keys::listfile), "早操.EMP");
    EXPECT_EQ(w.state.music_list.items(), QStringList{"/音乐/一.mp3"});
}

// A list lives in the installation folder: an item naming a path leaves all as it was.
TEST_F(ClockTickTest, MusicListOutsideTheFolderChangesNothing) {
    w.state.music_list_file = "list.emp";
    set_tasks(w.state, {{"切换音乐列表", "每天", "2026-03-01", "08:00:00", "../晨读"},
                        {"切换音乐列表", "每天", "2026-03-01", "08:00:00", "..\\晨读"}});
    run_second(at(monday, "08:00:00"));
    EXPECT_EQ(w.state.music_list_file, "list.emp");
    EXPECT_FALSE(QFile::exists(settings_path(w.state.base_dir)));
}

TEST_F(ClockTickTest, SwitchesToTheFirstStationOfThatName) {
    for (const char* name : {"电台一", "电台二", "电台二"}) w.state.station_names.append(name);
    w.state.timetable_station = 1;
    w.state.station_cursor = 1;
    set_tasks(w.state, {{"切换电台", "每天", "2026-03-01", "08:00:00", "电台三"}});
    run_second(at(monday, "08:00:00"));
    EXPECT_EQ(w.state.timetable_station, 1);
    EXPECT_FALSE(QFile::exists(settings_path(w.state.base_dir)));

    set_tasks(w.state, {{"切换电台", "每天", "2026-03-01", "08:00:01", "电台二"}});
    run_second(at(monday, "08:00:01"));
    EXPECT_EQ(w.state.timetable_station, 2);
    EXPECT_EQ(read_setting(w.state.base_dir, week_keys::station_index), "2");
    EXPECT_EQ(w.state.station_cursor, 1);
}

struct SyncCase {
    const char* name;
    QList<Task> tasks;
    const char* answers_at;     // when the sync's answer comes, "hh:mm:ss.zzz" on Monday
    const char* sets_clock_to;  // the clock the answer sets, "" to leave it
    QStringList notes;          // what reaches the relay after the sync
    int amp_held_on;
};

class ClockTickSync : public ClockTickTest, public ::testing::WithParamInterface<SyncCase> {};

// The sync waits for its answer: the seconds meanwhile only show the time. When
// it ends, the rest of its second and then each second owed are evaluated in
// turn, whatever the clock now says, with every task in table order.
TEST_P(ClockTickSync, EverySecondRunsOnceAndInOrder) {
    const SyncCase& c = GetParam();
    gate = std::make_unique<Gate>();
    if (*c.sets_clock_to) {
        sync_sets_clock_to =
            QDateTime(monday, QTime::fromString(QString::fromLatin1(c.sets_clock_to), "hh:mm:ss.zzz"));
    }
    set_tasks(w.state, c.tasks);
    const QDateTime answer(monday,
                           QTime::fromString(QString::fromLatin1(c.answers_at), "hh:mm:ss.zzz"));
    w.window.时钟2->stop();
    w.clock.set(at(monday, "07:59:58").addMSecs(500));
    w.window.时钟2->start();
    w.scheduler.advance_to(answer);
    EXPECT_EQ(w.window.ui.画板1->text(), answer.time().toString("hh:mm:ss"));
    EXPECT_EQ(notes, QStringList{"03-02 08:00:00 sync"});
    notes.clear();

    gate->open();
    ASSERT_TRUE(wait_for([this] { return answered; }));
    // The ticker catches up the seconds a clock set forward skipped, each once.
    w.scheduler.advance(3000);
    EXPECT_EQ(notes, c.notes);
    EXPECT_EQ(w.state.amp_held_on, c.amp_held_on);
}

const Task sync_at_8{"网络校对时间", "每天", "2026-03-01", "08:00:00", ""};
const Task off_at_8_02{"关功放", "每天", "2026-03-01", "08:00:02", ""};
const Task on_at_8_08{"开功放", "每天", "2026-03-01", "08:00:08", ""};

INSTANTIATE_TEST_SUITE_P(
    Syncs, ClockTickSync,
    ::testing::Values(
        // Off at 08:00:02, then on at 08:00:08: the amplifier ends on.
        SyncCase{"LaterTasksAfterASlowAnswer", {sync_at_8, off_at_8_02, on_at_8_08},
                 "08:00:08.200", "", {"03-02 08:00:08 off", "03-02 08:00:08 on"}, 1},
        SyncCase{"LaterTasksAfterTheClockWasSetForward", {sync_at_8, off_at_8_02, on_at_8_08},
                 "08:00:03.500", "08:00:08.200", {"03-02 08:00:08 off", "03-02 08:00:08 on"}, 1},
        // A task listed before the sync, due in the second the sync ends.
        SyncCase{"EarlierTaskDueAsASlowAnswerComes", {on_at_8_08, sync_at_8}, "08:00:08.200", "",
                 {"03-02 08:00:08 on"}, 1},
        SyncCase{"EarlierTaskDueAtTheClockSet", {on_at_8_08, sync_at_8}, "08:00:03.500",
                 "08:00:08.200", {"03-02 08:00:08 on"}, 1},
        // The tasks after the sync in its own second belong to that second.
        SyncCase{"LaterTaskOfTheSyncsSecond",
                 {sync_at_8, {"开功放", "每天", "2026-03-01", "08:00:00", ""}}, "08:00:03.500",
                 "08:00:08.200", {"03-02 08:00:08 on"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The second in which a slow sync's answer comes still asks for the weather and
// ends the weekday override.
TEST_F(ClockTickTest, TheSecondASyncEndsInKeepsTheWeatherAndTheOverrideEnd) {
    set_timetable(w.window, {{"08:00:00", "上课"}, {"21:30:00", "上课"}});
    override_wednesday(w.window);
    set_tasks(w.state, {{"网络校对时间", "每天", "2026-03-01", "06:22:58", ""},
                        {"网络校对时间", "每天", "2026-03-01", "21:30:58", ""}});
    for (const char* sync_at : {"06:22:58", "21:30:58"}) {
        gate = std::make_unique<Gate>();
        answered = false;
        w.window.时钟2->stop();
        w.clock.set(at(monday, sync_at).addMSecs(-500));
        w.window.时钟2->start();
        w.scheduler.advance(2700);  // the answer comes 0.2 s into the second after next
        gate->open();
        ASSERT_TRUE(wait_for([this] { return answered; }));
        w.scheduler.advance(1000);
    }
    EXPECT_FALSE(w.state.weather_fetch_date.isEmpty());
    EXPECT_EQ(w.state.weekday_override, 0);
}

// A sync that waits 15 s: of the seconds meanwhile, the latest ten (the
// ticker's catch-up limit) are evaluated when it ends, each once and in order.
TEST_F(ClockTickTest, SecondsPassedDuringASyncRunWithinTheCatchUpLimit) {
    gate = std::make_unique<Gate>();
    set_tasks(w.state, {{"网络校对时间", "每天", "2026-03-01", "08:00:00", ""},
                        {"开功放", "每天", "2026-03-01", "08:00:05", ""},
                        {"关功放", "每天", "2026-03-01", "08:00:06", ""},
                        {"开功放", "每天", "2026-03-01", "08:00:15", ""}});
    run_seconds(at(monday, "07:59:59"), at(monday, "08:00:15"));
    EXPECT_EQ(notes, QStringList{"03-02 08:00:00 sync"});

    gate->open();
    ASSERT_TRUE(wait_for([this] { return notes.size() == 3; }));
    EXPECT_EQ(notes,
              QStringList({"03-02 08:00:00 sync", "03-02 08:00:15 off", "03-02 08:00:15 on"}));
    w.scheduler.advance(3000);
    EXPECT_EQ(notes.size(), 3);
    EXPECT_EQ(w.state.amp_held_on, 1);
}

struct OverrideEndCase {
    const char* name;
    QStringList times;  // the timetable rows' times, in order
    const char* ends;   // the second the override ends, "" for never
};

class ClockTickOverrideEnd : public ClockTickTest,
                             public ::testing::WithParamInterface<OverrideEndCase> {};

TEST_P(ClockTickOverrideEnd, EndsTheOverrideAMinuteAfterTheLastRow) {
    const OverrideEndCase& c = GetParam();
    QList<TimetableRow> rows;
    for (const QString& time : c.times) rows.append({time, "上课"});
    set_timetable(w.window, rows);
    override_wednesday(w.window);
    const QDateTime first = at(monday, "21:00:00");
    const QDateTime ends = QByteArray(c.ends).isEmpty() ? QDateTime() : at(monday, c.ends);
    const QDateTime last = ends.isValid() ? ends.addSecs(-1) : at(monday.addDays(1), "00:01:00");
    run_seconds(first, last);
    EXPECT_EQ(w.state.weekday_override, 1);
    if (!ends.isValid()) return;
    run_second(ends);
    EXPECT_EQ(w.state.weekday_override, 0);
    EXPECT_EQ(w.state.timetable_weekday, 4);  // left for the ringing tick
    for (QAction* item : w.window.ui.menu_override_weekday->actions())
        EXPECT_FALSE(item->isChecked()) << item->objectName().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Timetables, ClockTickOverrideEnd,
    ::testing::Values(OverrideEndCase{"LastRowAt2130", {"08:00:00", "21:30:00"}, "21:31:00"},
                      OverrideEndCase{"LastRowWithoutSeconds", {"8:00", "21:30"}, "21:31:00"},
                      OverrideEndCase{"LastRowAt2359", {"08:00:00", "23:59:00"}, ""},
                      OverrideEndCase{"LastRowUnreadable", {"21:30:00", ""}, ""},
                      OverrideEndCase{"NoRows", {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

#include "clock_tick_test.moc"
