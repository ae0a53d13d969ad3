// A school day in simulated time: 时钟1 hands the seconds to the engine, the
// scripted player, relay port and speech engine write what reaches the outside
// onto one timeline.
#include "schedule/ringing_engine.h"

#include "core/grid_control.h"
#include "platform/text.h"
#include "school_day.h"

#include <QHash>
#include <QSlider>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace school_day;

// What the engine says on the timeline before an 08:00:00 row with a lead of 5 s.
const QStringList lead_prefix{"07:59:55.001 on", "07:59:55.001 query"};

class RingingEngine : public ::testing::Test, protected SchoolDay {};

TEST_F(RingingEngine, EachEntryPlaysItsPartsAndSwitchesOffAfterThem) {
    struct Case {
        const char* entry;
        std::function<void(SchoolDay&)> setup;
        QStringList after_lead;  // the timeline after the on code 5 s ahead
        const char* off_time;
        const char* song;
        PlaybackKind kind;
    };
    const auto none = [](SchoolDay&) {};
    const Case cases[] = {
        {"上课铃",
         none,
         {"08:00:00.001 play 铃声/上课铃.mp3", "08:00:03.001 off", "08:00:03.001 query",
          "08:00:03.001 stop 铃声/上课铃.mp3"},
         "08:00:03.301",
         "上课铃",
         PlaybackKind::bell},
        {"放学",
         none,  // the extension's letter case does not matter
         {"08:00:00.001 play 铃声/放学.MP3", "08:00:02.001 off", "08:00:02.001 query",
          "08:00:02.001 stop 铃声/放学.MP3"},
         "08:00:02.301",
         "放学",
         PlaybackKind::bell},
        // A missing file: everything as if it played, from the length played before.
        {"缺失",
         none,
         {"08:00:00.001 play 铃声/缺失.mp3", "08:00:08.001 off", "08:00:08.001 query"},
         "08:00:08.301",
         "缺失",
         PlaybackKind::bell},
        // A name leading out of the bell folder plays nothing, even where a file is.
        {"../外面",
         [](SchoolDay& t) { t.bell("../外面.mp3", "3"); },
         {"08:00:08.001 off", "08:00:08.001 query"},
         "08:00:08.301",
         "../外面",
         PlaybackKind::bell},
        {"../外面+下课",
         [](SchoolDay& t) { t.bell("../外面.mp3", "3"); },
         {"08:00:08.301 play 铃声/下课.mp3", "08:00:10.001 off", "08:00:10.001 query",
          "08:00:10.001 stop 铃声/下课.mp3"},
         "08:00:10.601",
         "下课",
         PlaybackKind::bell},
        {"+下课",
         none,  // a leading "+" makes no combined entry
         {"08:00:00.001 play 铃声/+下课.mp3", "08:00:08.001 off", "08:00:08.001 query"},
         "08:00:08.301",
         "+下课",
         PlaybackKind::bell},
        {"语音朗读",
         none,
         {"08:00:00.001 play 铃声/语音朗读.mp3", "08:00:00.301 play 铃声/语音.wav",
          "08:00:05.001 off", "08:00:05.001 query", "08:00:05.001 stop 铃声/语音.wav"},
         "08:00:05.601",
         "语音朗读",
         PlaybackKind::bell},
        {"播电台",
         none,
         {"08:00:00.001 play 铃声/播电台.mp3", "08:00:00.301 play " + station_two,
          "08:00:20.001 off", "08:00:20.001 query", "08:00:20.001 stop " + station_two},
         "08:00:20.301",
         "播电台",
         PlaybackKind::bell},
        {"放音乐",
         none,
         {"08:00:00.001 play 铃声/放音乐.mp3", "08:00:00.301 play 音乐/二.mp3", "08:00:20.001 off",
          "08:00:20.001 query", "08:00:20.001 stop 音乐/二.mp3"},
         "08:00:20.301",
         "二.mp3",
         PlaybackKind::music},
        // The switch-off comes while the forecast is still spoken and cuts it.
        {"天气预报",
         none,
         {"08:00:00.001 play 铃声/天气预报.mp3", "08:00:00.301 speak", "08:00:30.001 off",
          "08:00:30.001 query", "08:00:30.001 hush"},
         "08:00:30.301",
         "天气预报",
         PlaybackKind::bell},
        {"上课铃+下课",
         none,
         {"08:00:00.001 play 铃声/上课铃.mp3", "08:00:03.301 stop 铃声/上课铃.mp3",
          "08:00:03.301 play 铃声/下课.mp3", "08:00:05.001 off", "08:00:05.001 query",
          "08:00:05.001 stop 铃声/下课.mp3"},
         "08:00:05.601",
         "下课",
         PlaybackKind::bell},
        {"缺失+下课",
         none,
         {"08:00:00.001 play 铃声/缺失.mp3", "08:00:08.301 play 铃声/下课.mp3", "08:00:10.001 off",
          "08:00:10.001 query", "08:00:10.001 stop 铃声/下课.mp3"},
         "08:00:10.601",
         "下课",
         PlaybackKind::bell},
        {"下课+上课铃+放学",
         none,  // a third part is ignored
         {"08:00:00.001 play 铃声/下课.mp3", "08:00:02.301 stop 铃声/下课.mp3",
          "08:00:02.301 play 铃声/上课铃.mp3", "08:00:05.001 off", "08:00:05.001 query",
          "08:00:05.001 stop 铃声/上课铃.mp3"},
         "08:00:05.601",
         "上课铃",
         PlaybackKind::bell},
        {"语音朗读+下课",
         none,
         {"08:00:00.001 play 铃声/语音.wav", "08:00:05.301 stop 铃声/语音.wav",
          "08:00:05.301 play 铃声/下课.mp3", "08:00:07.001 off", "08:00:07.001 query",
          "08:00:07.001 stop 铃声/下课.mp3"},
         "08:00:07.601",
         "下课",
         PlaybackKind::bell},
        {"播电台+下课",
         none,
         {"08:00:00.001 play " + station_two, "08:00:20.001 stop " + station_two,
          "08:00:20.001 play 铃声/下课.mp3", "08:00:22.001 off", "08:00:22.001 query",
          "08:00:22.001 stop 铃声/下课.mp3"},
         "08:00:22.301",
         "下课",
         PlaybackKind::bell},
        {"放音乐+下课",
         none,
         {"08:00:00.001 play 音乐/二.mp3", "08:00:20.001 stop 音乐/二.mp3",
          "08:00:20.001 play 铃声/下课.mp3", "08:00:22.001 off", "08:00:22.001 query",
          "08:00:22.001 stop 铃声/下课.mp3"},
         "08:00:22.301",
         "下课",
         PlaybackKind::bell},
        // The second part cuts the forecast 25 s after it was handed over.
        {"天气预报+下课",
         none,
         {"08:00:00.001 speak", "08:00:25.001 hush", "08:00:25.001 play 铃声/下课.mp3",
          "08:00:27.001 off", "08:00:27.001 query", "08:00:27.001 stop 铃声/下课.mp3"},
         "08:00:27.301",
         "下课",
         PlaybackKind::bell},
        // Without a forecast there is nothing to wait for.
        {"天气预报+下课",
         [](SchoolDay& t) { t.state.speech_engine.reset(); },
         {"08:00:00.001 play 铃声/下课.mp3", "08:00:02.001 off", "08:00:02.001 query",
          "08:00:02.001 stop 铃声/下课.mp3"},
         "08:00:02.301",
         "下课",
         PlaybackKind::bell},
        {"放音乐+下课",
         [](SchoolDay& t) { t.state.music_list.clear(); },
         {"08:00:00.001 play 铃声/下课.mp3", "08:00:02.001 off", "08:00:02.001 query",
          "08:00:02.001 stop 铃声/下课.mp3"},
         "08:00:02.301",
         "下课",
         PlaybackKind::bell},
        // Outside what exists: that part plays nothing, the other steps go on.
        {"放音乐+下课",
         [](SchoolDay& t) { t.state.track_index = 3; },
         {"08:00:00.001 play 铃声/下课.mp3", "08:00:02.001 off", "08:00:02.001 query",
          "08:00:02.001 stop 铃声/下课.mp3"},
         "08:00:02.301",
         "下课",
         PlaybackKind::bell},
        {"放音乐",
         [](SchoolDay& t) { t.state.track_index = 3; },
         {"08:00:00.001 play 铃声/放音乐.mp3", "08:00:20.001 off", "08:00:20.001 query"},
         "08:00:20.301",
         "放音乐",
         PlaybackKind::bell},
        {"放音乐",
         [](SchoolDay& t) { t.state.music_list.clear(); },
         {"08:00:00.001 play 铃声/放音乐.mp3", "08:00:20.001 off", "08:00:20.001 query"},
         "08:00:20.301",
         "放音乐",
         PlaybackKind::bell},
        {"播电台",
         [](SchoolDay& t) { t.state.timetable_station = 0; },
         {"08:00:00.001 play 铃声/播电台.mp3", "08:00:20.001 off", "08:00:20.001 query"},
         "08:00:20.301",
         "播电台",
         PlaybackKind::bell},
        {"播电台+下课",
         [](SchoolDay& t) { t.state.timetable_station = 3; },
         {"08:00:20.001 play 铃声/下课.mp3", "08:00:22.001 off", "08:00:22.001 query",
          "08:00:22.001 stop 铃声/下课.mp3"},
         "08:00:22.301",
         "下课",
         PlaybackKind::bell},
        // No second part: it plays as a missing bell after the first.
        {"下课+",
         none,
         {"08:00:00.001 play 铃声/下课.mp3", "08:00:02.301 stop 铃声/下课.mp3",
          "08:00:02.301 play 铃声/.mp3", "08:00:04.001 off", "08:00:04.001 query"},
         "08:00:04.601",
         "",
         PlaybackKind::bell},
    };
    for (const Case& c : cases) {
        SchoolDay t;
        c.setup(t);
        t.run_morning({{"08:00:00", c.entry}});
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(t.timeline, lead_prefix + c.after_lead);
        EXPECT_EQ(t.off_time(), c.off_time);
        EXPECT_EQ(t.song(), c.song);
        EXPECT_EQ(t.state.playback_kind, c.kind);
        EXPECT_EQ(t.state.last_rung_row, 1);
    }
}

TEST_F(RingingEngine, TheLeadTimeSetsWhenTheOnCodeGoesOut) {
    struct Case {
        int lead;
        QDateTime start;
        QString time;
        QString entry;
        QDateTime until;
        QStringList timeline;
    };
    const QDateTime early(tuesday, QTime(7, 59, 50));
    const QDateTime later(tuesday, QTime(8, 1));
    const Case cases[] = {
        {5,
         early,
         "08:00:00",
         "上课铃",
         later,
         {"07:59:55.001 on", "07:59:55.001 query", "08:00:00.001 play 铃声/上课铃.mp3",
          "08:00:03.001 off", "08:00:03.001 query", "08:00:03.001 stop 铃声/上课铃.mp3"}},
        {0,
         early,
         "08:00:00",
         "上课铃",
         later,
         {"08:00:00.001 play 铃声/上课铃.mp3", "08:00:00.001 on", "08:00:00.001 query",
          "08:00:03.001 off", "08:00:03.001 query", "08:00:03.001 stop 铃声/上课铃.mp3"}},
        // The on code of lead 0 follows the start of a combined entry, not its first wait.
        {0,
         early,
         "08:00:00",
         "上课铃+下课",
         later,
         {"08:00:00.001 play 铃声/上课铃.mp3", "08:00:00.001 on", "08:00:00.001 query",
          "08:00:03.301 stop 铃声/上课铃.mp3", "08:00:03.301 play 铃声/下课.mp3",
          "08:00:05.001 off", "08:00:05.001 query", "08:00:05.001 stop 铃声/下课.mp3"}},
        {-2,
         early,
         "08:00:00",
         "上课铃",
         later,
         {"08:00:00.001 play 铃声/上课铃.mp3", "08:00:02.001 on", "08:00:02.001 query",
          "08:00:03.001 off", "08:00:03.001 query", "08:00:03.001 stop 铃声/上课铃.mp3"}},
        // The lead reaches back into yesterday, where the row's moment is not.
        {5,
         QDateTime(tuesday, QTime(23, 59, 50)),
         "00:00:03",
         "上课铃",
         QDateTime(wednesday, QTime(0, 1)),
         {"00:00:03.001 play 铃声/上课铃.mp3", "00:00:06.001 off", "00:00:06.001 query",
          "00:00:06.001 stop 铃声/上课铃.mp3"}},
    };
    for (const Case& c : cases) {
        SchoolDay t;
        t.state.amp_lead_seconds = c.lead;
        t.run(c.start, {{c.time, c.entry}}, c.until);
        EXPECT_EQ(t.timeline, c.timeline) << c.lead << ' ' << c.entry.toStdString();
    }
}

TEST_F(RingingEngine, TwoRowsInOneSecondRingInRowOrderAndTheLastOneStays) {
    run_morning({{"07:00:00", "预备铃"}, {"08:00:00", "上课铃"}, {"08:00:00", "下课"}});
    EXPECT_EQ(timeline, (QStringList{"07:59:55.001 on", "07:59:55.001 query", "07:59:55.001 on",
                                     "07:59:55.001 query", "08:00:00.001 play 铃声/上课铃.mp3",
                                     "08:00:00.001 stop 铃声/上课铃.mp3",
                                     "08:00:00.001 play 铃声/下课.mp3", "08:00:02.001 off",
                                     "08:00:02.001 query", "08:00:02.001 stop 铃声/下课.mp3"}));
    EXPECT_EQ(state.last_rung_row, 3);
    EXPECT_EQ(song(), "下课");
    EXPECT_EQ(off_time(), "08:00:02.301");
    GridControl* grid = w.window.ui.高级表格1;
    EXPECT_EQ(grid->cursor_row(), 3);
    for (int row : {1, 2}) EXPECT_EQ(grid->background(row, 0), 12607488) << row;
    for (int column : {0, 1}) EXPECT_EQ(grid->background(3, column), 255) << column;
}

TEST_F(RingingEngine, TheWeekdayInForceChoosesTheRows) {
    struct Case {
        int override_on;
        int weekday;
        const char* rung;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, "下课", "本日执行周三打铃"},    // today: Wednesday
        {1, 1, "上课铃", "本日执行周日打铃"},  // Sunday's rows on a Wednesday
    };
    for (const Case& c : cases) {
        SchoolDay t;
        t.state.weekday_override = c.override_on;
        t.state.timetable_weekday = c.weekday;
        t.run(QDateTime(wednesday, QTime(7, 59, 58)),
              {{"08:00:00", "上课铃", {1}}, {"08:00:00", "下课", {4}}},
              QDateTime(wednesday, QTime(8, 0, 1)));
        EXPECT_EQ(t.song(), c.rung) << c.shown;
        EXPECT_EQ(t.state.timetable_weekday, c.override_on ? c.weekday : 4) << c.shown;
        EXPECT_EQ(t.w.window.ui.周态->text(), c.shown);
    }
}

TEST_F(RingingEngine, AHeldAmplifierStaysOnUntilABroadcastReleasesIt) {
    struct Case {
        const char* second_entry;
        std::function<void(SchoolDay&)> setup;
        int held_after;
        QStringList switch_offs;
    };
    const auto none = [](SchoolDay&) {};
    const Case cases[] = {
        {"下课", none, 1, {}},
        {"播电台", none, 0, {"08:01:20.001 off"}},
        {"下课+播电台", none, 0, {"08:01:22.001 off"}},
        {"放音乐", none, 0, {"08:01:20.001 off"}},
        {"放音乐+下课", none, 0, {"08:01:22.001 off"}},
        {"放音乐", [](SchoolDay& t) { t.state.music_list.clear(); }, 1, {}},
    };
    for (const Case& c : cases) {
        SchoolDay t;
        c.setup(t);
        t.state.amp_held_on = 1;
        t.run_morning({{"08:00:00", "上课铃"}, {"08:01:00", c.second_entry}}, QTime(8, 2));
        QStringList offs;
        for (const QString& line : t.timeline)
            if (line.endsWith(" off")) offs << line;
        EXPECT_EQ(offs, c.switch_offs) << c.second_entry;
        EXPECT_EQ(t.state.amp_held_on, c.held_after) << c.second_entry;
        EXPECT_TRUE(t.timeline.contains("08:00:00.001 play 铃声/上课铃.mp3")) << c.second_entry;
    }
}

// The on code 5 s ahead of a bell must not be undone by the switch-off of the
// bell before it; what that bell plays still stops on time.
TEST_F(RingingEngine, NoOffCodeWhileTheLeadOfALaterRowHasBegun) {
    struct Case {
        const char* entry;
        const char* next_time;
        QList<int> next_days;
        QString switch_off;  // the second of the switch-off, and what it stops
        bool off_code;
    };
    const QList<int> every_day{1, 2, 3, 4, 5, 6, 7};
    const Case cases[] = {
        {"上课铃", "08:00:05", every_day, "08:00:03.001 stop 铃声/上课铃.mp3", false},
        {"上课铃", "08:00:05", {1}, "08:00:03.001 stop 铃声/上课铃.mp3", true},  // no lead began
        // Its lead begins after the switch-off.
        {"上课铃", "08:00:09", every_day, "08:00:03.001 stop 铃声/上课铃.mp3", true},
        // The radio does not run on into the lead of the next row.
        {"播电台", "08:00:22", every_day, "08:00:20.001 stop " + station_two, false},
    };
    for (const Case& c : cases) {
        SchoolDay t;
        t.run_morning({{"08:00:00", c.entry}, {c.next_time, "下课", c.next_days}});
        SCOPED_TRACE(std::string(c.entry) + ' ' + c.next_time);
        EXPECT_TRUE(t.timeline.contains(c.switch_off)) << t.timeline.join('\n').toStdString();
        EXPECT_EQ(t.timeline.contains(c.switch_off.left(13) + "off"), c.off_code);
    }
    run_morning({{"08:00:00", "上课铃"}, {"08:00:05", "下课"}});
    EXPECT_EQ(timeline.filter(" off"), QStringList{"08:00:07.001 off"});
}

// A blocking ring would have replaced amp_off_time before the switch-off test:
// a bell that has just been stopped for a new entry switches nothing off.
TEST_F(RingingEngine, NoSwitchOffWhileANewEntryIsOnItsWay) {
    struct Case {
        const char* next_time;
        const char* next_entry;
        QStringList from_three;  // the timeline from 08:00:03 on
    };
    const Case cases[] = {
        // Due in the very second the bell before it switches off.
        {"08:00:03",
         "下课",
         {"08:00:03.001 stop 铃声/上课铃.mp3", "08:00:03.001 play 铃声/下课.mp3",
          "08:00:05.001 off", "08:00:05.001 query", "08:00:05.001 stop 铃声/下课.mp3"}},
        // Still in its first part when that second comes.
        {"08:00:02",
         "上课铃+下课",
         {"08:00:05.301 stop 铃声/上课铃.mp3", "08:00:05.301 play 铃声/下课.mp3",
          "08:00:07.001 off", "08:00:07.001 query", "08:00:07.001 stop 铃声/下课.mp3"}},
    };
    for (const Case& c : cases) {
        SchoolDay t;
        t.state.amp_lead_seconds = 0;
        t.run_morning({{"08:00:00", "上课铃"}, {c.next_time, c.next_entry}});
        QStringList from_three;
        for (const QString& line : t.timeline)
            if (line >= "08:00:03" && !line.endsWith(" on") && !line.endsWith("03.001 query"))
                from_three << line;
        EXPECT_EQ(from_three, c.from_three) << c.next_entry;
    }
}

// A broadcast of no length, or less, sets a switch-off time in a second the tick
// has already handled: it is switched off at once, as a tick that waited for the
// ring would have done.
TEST_F(RingingEngine, ABroadcastEndingInAHandledSecondIsSwitchedOffAtOnce) {
    struct Case {
        const char* entry;
        int broadcast_seconds;
        QStringList after_lead;
    };
    const QStringList radio_now{"08:00:00.001 play 铃声/播电台.mp3", "08:00:00.301 play " + station_two,
                                "08:00:00.301 off", "08:00:00.301 query",
                                "08:00:00.301 stop " + station_two};
    const Case cases[] = {
        {"播电台", 0, radio_now},
        {"播电台", -5, radio_now},
        {"放音乐",
         0,
         {"08:00:00.001 play 铃声/放音乐.mp3", "08:00:00.301 play 音乐/二.mp3", "08:00:00.301 off",
          "08:00:00.301 query", "08:00:00.301 stop 音乐/二.mp3"}},
        // Set as the second part, seconds after the ring.
        {"上课铃+播电台",
         0,
         {"08:00:00.001 play 铃声/上课铃.mp3", "08:00:03.301 stop 铃声/上课铃.mp3",
          "08:00:03.301 play 铃声/播电台.mp3", "08:00:03.601 play " + station_two,
          "08:00:03.601 off", "08:00:03.601 query", "08:00:03.601 stop " + station_two}},
    };
    for (const Case& c : cases) {
        SchoolDay t;
        t.state.broadcast_seconds = c.broadcast_seconds;
        t.run_morning({{"08:00:00", c.entry}});
        EXPECT_EQ(t.timeline, lead_prefix + c.after_lead) << c.entry << ' ' << c.broadcast_seconds;
    }
}

// Before any medium has played there is no length to take: a missing bell
// keeps the amplifier on for 1 s.
TEST_F(RingingEngine, AMissingBellBeforeAnyMediumSwitchesOffAfterOneSecond) {
    SchoolDay t(false);
    t.run_morning({{"08:00:00", "缺失"}});
    EXPECT_EQ(t.timeline, lead_prefix + QStringList({"08:00:00.001 play 铃声/缺失.mp3",
                                                     "08:00:01.001 off", "08:00:01.001 query"}));
}

TEST_F(RingingEngine, ALateTickCatchesUpTheSecondsItMissed) {
    set_timetable(w.window, {{"08:00:00", "上课铃"}});
    w.window.时钟1->start();
    w.scheduler.advance_to(QDateTime(tuesday, QTime(7, 59, 54, 500)));
    w.clock.set(QDateTime(tuesday, QTime(8, 0, 1, 500)));  // the GUI thread was held 7 s
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 1)));
    EXPECT_EQ(timeline, (QStringList{"08:00:02.001 on", "08:00:02.001 query",
                                     "08:00:02.001 play 铃声/上课铃.mp3", "08:00:05.001 off",
                                     "08:00:05.001 query", "08:00:05.001 stop 铃声/上课铃.mp3"}));
}

TEST_F(RingingEngine, SecondsJumpedOverAreNeverRung) {
    set_timetable(w.window, {{"08:00:00", "上课铃"}, {"08:00:30", "下课"}});
    w.window.时钟1->start();
    w.scheduler.advance_to(QDateTime(tuesday, QTime(7, 59, 54, 500)));
    w.clock.set(QDateTime(tuesday, QTime(8, 0, 20, 500)));  // the clock was set forward
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 0, 31, 500)));
    EXPECT_EQ(timeline, (QStringList{"08:00:25.001 on", "08:00:25.001 query",
                                     "08:00:30.001 play 铃声/下课.mp3"}));

    // Its switch-off second jumped over too: the amplifier stays on.
    w.clock.set(QDateTime(tuesday, QTime(8, 0, 45)));
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 2)));
    EXPECT_EQ(off_time(), "08:00:32.301");
    EXPECT_EQ(timeline.size(), 3);
}

TEST_F(RingingEngine, RowsWhoseTimeIsNoTimeOfDayNeverRing) {
    run(QDateTime(tuesday, QTime(23, 59, 58)),
        {{"", "上课铃"}, {"8点", "上课铃"}, {"24:00:00", "上课铃"}, {"0:00:60", "上课铃"}},
        QDateTime(wednesday, QTime(0, 0, 10)));
    EXPECT_EQ(timeline, QStringList{});
    EXPECT_EQ(state.last_rung_row, 0);
}

TEST_F(RingingEngine, TheSwitchOffRunsWithoutRowsUnlessHeld) {
    state.amp_off_time = QDateTime(tuesday, QTime(7, 59, 52, 900));
    run_morning({});
    EXPECT_EQ(timeline, (QStringList{"07:59:52.001 off", "07:59:52.001 query"}));

    SchoolDay held;
    held.state.amp_held_on = 1;
    held.state.amp_off_time = QDateTime(tuesday, QTime(7, 59, 52));
    held.run_morning({});
    EXPECT_EQ(held.timeline, QStringList{});
}

// A length of five weeks (a damaged file's header) must not overflow the wait.
TEST_F(RingingEngine, AnOverlongBellWaitsAsLongAsATimerCan) {
    bell("长.mp3", "3000000");
    run_morning({{"08:00:00", "长+下课"}, {"08:00:30", "长"}});
    const QStringList after_lead{"08:00:00.001 play 铃声/长.mp3", "08:00:25.001 on",
                                 "08:00:25.001 query", "08:00:30.001 stop 铃声/长.mp3",
                                 "08:00:30.001 play 铃声/长.mp3"};
    EXPECT_EQ(timeline, lead_prefix + after_lead);
    EXPECT_EQ(state.amp_off_time, QDateTime(QDate(2026, 10, 6), QTime(1, 20, 31, 301)));
}

}  // namespace

namespace {

// A weather page server that holds its answer until the test releases it, as a
// slow network would.
class SlowPageServer {
public:
    SlowPageServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request_ += socket->readAll();
                    if (request_.contains("\r\n\r\n")) waiting_ = socket;
                });
            }
        });
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.serverPort()); }
    bool asked() const { return waiting_ != nullptr; }
    void answer(const QByteArray& page) {
        waiting_->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(page.size()) +
                        "\r\nConnection: close\r\n\r\n" + page);
        waiting_->disconnectFromHost();
    }

private:
    QTcpServer server_;
    QByteArray request_;
    QTcpSocket* waiting_ = nullptr;
};

// Fourteen Chinese runs and four temperatures where the forecast line takes them.
QByteArray forecast_page() {
    return text::to_gbk(QStringLiteral(
        "<title>天气插件</title><div>今日</div><div>查询</div><b>北京</b><i>晴</i><b>3℃</b><b>-2℃</b>"
        "<i>北风</i><div>明天</div><div>周三</div><i>多云</i><b>5℃</b><b>0℃</b><i>东风</i>"));
}

}  // namespace

// The day's first forecast waits for the page; a bell rung meanwhile has already
// stopped all playback, so the forecast spoken late is cut at once.
TEST_F(RingingEngine, AForecastThatArrivesAfterALaterBellIsCut) {
    SlowPageServer server;
    w.services.install.weather_host = server.host();
    w.services.install.weather_probe_host = server.host();
    state.weather_city = "北京";
    compose_weather_url(w.window);
    set_forecast_line(w.window, "");
    state.weather_fetch_date.clear();

    w.clock.set(QDateTime(tuesday, QTime(7, 59, 59, 500)));
    set_timetable(w.window, {{"08:00:00", "天气预报"}, {"08:00:01", "上课铃"}});
    w.window.时钟1->start();
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 0, 0, 302)));  // the fetch begins
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.asked(); }, 5000));

    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 0, 1, 100)));  // 上课铃 rings
    const std::size_t pending = w.scheduler.pending();
    server.answer(forecast_page());
    // The page is read when the fetch asks for its 200 ms wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.scheduler.pending() > pending; }, 5000));
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 0, 1, 400)));

    ASSERT_FALSE(state.forecast_line.isEmpty());
    const qsizetype spoken = timeline.indexOf(QRegularExpression(".* speak$"));
    ASSERT_GE(spoken, 0);
    EXPECT_TRUE(timeline.value(spoken - 1).endsWith("play 铃声/上课铃.mp3")) << timeline.join('\n').toStdString();
    EXPECT_TRUE(timeline.value(spoken + 1).endsWith(" hush")) << timeline.join('\n').toStdString();
}
