// The audition of a main-grid row on the school day of the ringing tests: what
// it plays, in simulated time, and that no relay code ever goes out for it.
#include "schedule/audition.h"

#include "core/grid_control.h"
#include "school_day.h"
#include "support/grid_input.h"
#include "sound/music_list_wiring.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

using namespace school_day;

// A switch-off time set before the audition, which the audition leaves alone.
const QDateTime earlier_switch_off(tuesday, QTime(9, 0));

void name_stations(ProgramState& state) {
    for (const QString name : {"一台", "二台"}) state.station_names.append(name);
}

// Auditions `entry` as row 1 of the main grid at 07:59:50 and runs a minute.
void audition(SchoolDay& t, const QString& entry) {
    set_timetable(t.w.window, {{"09:00:00", entry}});
    t.state.selected_grid_row = 1;
    audition_selected_row(t.ringing);
    t.w.scheduler.advance(60000);
}

class Audition : public ::testing::Test, protected SchoolDay {
protected:
    Audition() { name_stations(state); }
};

TEST_F(Audition, EachEntryPlaysWithoutTouchingTheAmplifier) {
    struct Case {
        const char* entry;
        std::function<void(SchoolDay&)> setup;
        QStringList timeline;
        const char* song;
        PlaybackKind kind;
        int held_after;  // amp_held_on was 1
    };
    const auto none = [](SchoolDay&) {};
    const Case cases[] = {
        {"上课铃", none, {"07:59:50.000 play 铃声/上课铃.mp3"}, "上课铃", PlaybackKind::bell, 1},
        {"放学", none, {"07:59:50.000 play 铃声/放学.MP3"}, "放学", PlaybackKind::bell, 1},
        {"缺失", none, {"07:59:50.000 play 铃声/缺失.mp3"}, "缺失", PlaybackKind::bell, 1},
        {"语音朗读",
         none,
         {"07:59:50.000 play 铃声/语音朗读.mp3", "07:59:50.300 play 铃声/语音.wav"},
         "语音朗读",
         PlaybackKind::bell,
         1},
        // No wait after a plain forecast.
        {"天气预报",
         none,
         {"07:59:50.000 play 铃声/天气预报.mp3", "07:59:50.300 speak"},
         "天气预报",
         PlaybackKind::bell,
         1},
        {"放音乐",
         none,
         {"07:59:50.000 play 铃声/放音乐.mp3", "07:59:50.300 play 音乐/二.mp3"},
         "二.mp3",
         PlaybackKind::music,
         1},
        {"放音乐",
         [](SchoolDay& t) { t.state.music_list.clear(); },
         {"07:59:50.000 play 铃声/放音乐.mp3"},
         "放音乐",
         PlaybackKind::bell,
         1},
        // The radio as 开电台 plays it: the station's name and the kind "电台".
        {"播电台",
         none,
         {"07:59:50.000 play 铃声/播电台.mp3", "07:59:50.300 play " + station_two},
         "二台-播电台",
         PlaybackKind::station,
         1},
        // No such station: the radio part plays nothing.
        {"播电台",
         [](SchoolDay& t) { t.state.timetable_station = 0; },
         {"07:59:50.000 play 铃声/播电台.mp3"},
         "播电台",
         PlaybackKind::bell,
         1},
        {"上课铃+下课",
         none,
         {"07:59:50.000 play 铃声/上课铃.mp3", "07:59:53.300 stop 铃声/上课铃.mp3",
          "07:59:53.300 play 铃声/下课.mp3"},
         "下课",
         PlaybackKind::bell,
         1},
        {"语音朗读+下课",
         none,
         {"07:59:50.000 play 铃声/语音.wav", "07:59:55.300 stop 铃声/语音.wav",
          "07:59:55.300 play 铃声/下课.mp3"},
         "下课",
         PlaybackKind::bell,
         1},
        {"播电台+下课",
         none,
         {"07:59:50.000 play " + station_two, "08:00:10.000 stop " + station_two,
          "08:00:10.000 play 铃声/下课.mp3"},
         "下课",
         PlaybackKind::bell,
         0},
        // The second part keeps the kind of the music before it.
        {"放音乐+下课",
         none,
         {"07:59:50.000 play 音乐/二.mp3", "08:00:10.000 stop 音乐/二.mp3",
          "08:00:10.000 play 铃声/下课.mp3"},
         "下课",
         PlaybackKind::music,
         0},
        {"放音乐+下课",
         [](SchoolDay& t) { t.state.music_list.clear(); },
         {"07:59:50.000 play 铃声/下课.mp3"},
         "下课",
         PlaybackKind::bell,
         1},
        // 25 s after the forecast was asked for, whether or not one was spoken.
        {"天气预报+下课",
         none,
         {"07:59:50.000 speak", "08:00:15.000 hush", "08:00:15.000 play 铃声/下课.mp3"},
         "下课",
         PlaybackKind::bell,
         1},
        {"天气预报+下课",
         [](SchoolDay& t) { t.state.speech_engine.reset(); },
         {"08:00:15.000 play 铃声/下课.mp3"},
         "下课",
         PlaybackKind::bell,
         1},
    };
    for (const Case& c : cases) {
        SchoolDay t;
        name_stations(t.state);
        t.state.amp_held_on = 1;
        t.state.amp_off_time = earlier_switch_off;
        t.state.playback_kind = PlaybackKind::anthem;
        c.setup(t);
        audition(t, c.entry);
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(t.timeline, c.timeline);
        EXPECT_EQ(t.song(), c.song);
        EXPECT_EQ(t.state.playback_kind, c.kind);
        EXPECT_EQ(t.state.amp_held_on, c.held_after);
        EXPECT_EQ(t.state.amp_off_time, earlier_switch_off);
        EXPECT_EQ(t.state.last_rung_row, 0);
    }
}

TEST_F(Audition, TheSpeechFileKeepsTheStoppedLook) {
    audition(*this, "语音朗读");
    EXPECT_TRUE(w.window.时钟3->isActive());
    EXPECT_FALSE(w.window.ui.播放按钮->isHidden());
    EXPECT_TRUE(w.window.ui.暂停按钮->isHidden());
    EXPECT_FALSE(w.window.ui.暂停按钮->isEnabled());
}

// The bell after the music is followed by the music list when it ends.
TEST_F(Audition, TheMusicListGoesOnAfterTheBellThatFollowsItsMusic) {
    wire_music_list(playback);
    state.random_play = MusicOrder::in_order;
    audition(*this, "放音乐+下课");
    player->finish();
    EXPECT_EQ(state.track_index, 1);
    EXPECT_EQ(timeline.last(), "08:00:50.000 play 音乐/一.mp3");
}

// A track that fails to start moves the list on by itself: nobody asked for
// that, so the audition still has its second part.
TEST_F(Audition, ATrackThatFailsDuringTheMusicKeepsTheSecondPart) {
    player->fail(w.base.file("音乐/二.mp3"));
    audition(*this, "放音乐+下课");
    EXPECT_EQ(timeline, (QStringList{"07:59:50.000 play 音乐/二.mp3", "07:59:50.300 play 音乐/一.mp3",
                                     "08:00:10.000 stop 音乐/一.mp3", "08:00:10.000 play 铃声/下课.mp3"}));
}

TEST_F(Audition, ARowNumberThatNamesNoDataRowPlaysNothing) {
    set_timetable(w.window, {{"09:00:00", "上课铃"}, {"10:00:00", "下课"}});
    for (const int row : {-1, 0, 3, 40}) {
        state.selected_grid_row = row;
        audition_selected_row(ringing);
        w.scheduler.advance(1000);
        EXPECT_EQ(state.playback_kind, PlaybackKind::none) << row;
    }
    EXPECT_EQ(player->calls, QStringList());
    state.selected_grid_row = 2;
    audition_selected_row(ringing);
    EXPECT_EQ(player->started, QStringList{w.base.file("铃声/下课.mp3")});
}

// The entry comes from the grid, which the timetable editor may have changed
// since the timetable was loaded.
TEST_F(Audition, TheEntryIsReadFromTheMainGrid) {
    set_timetable(w.window, {{"09:00:00", "上课铃"}});
    w.window.ui.高级表格1->set_text(1, 0, "下课");
    state.selected_grid_row = 1;
    audition_selected_row(ringing);
    EXPECT_EQ(player->started, QStringList{w.base.file("铃声/下课.mp3")});
}

// A bell rung while an audition waits takes over: the audition's second part
// never comes.
TEST_F(Audition, ARungBellEndsAWaitingAudition) {
    w.clock.set(QDateTime(tuesday, QTime(7, 59, 56)));
    set_timetable(w.window, {{"08:00:00", "上课铃"}, {"09:00:00", "放音乐+下课"}});
    w.window.时钟1->start();
    state.selected_grid_row = 2;
    audition_selected_row(ringing);
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 1)));
    EXPECT_EQ(timeline, (QStringList{"07:59:56.000 play 音乐/二.mp3", "08:00:00.001 stop 音乐/二.mp3",
                                     "08:00:00.001 play 铃声/上课铃.mp3", "08:00:03.001 off",
                                     "08:00:03.001 query", "08:00:03.001 stop 铃声/上课铃.mp3"}));
}

// An audition during the first part of a rung entry does not keep that entry
// from its second part and its switch-off.
TEST_F(Audition, ARungEntryCutByAnAuditionStillSwitchesOff) {
    w.clock.set(QDateTime(tuesday, QTime(7, 59, 58)));
    set_timetable(w.window, {{"08:00:00", "上课铃+下课"}, {"09:00:00", "放学"}});
    state.amp_lead_seconds = 0;
    w.window.时钟1->start();
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 0, 1)));
    state.selected_grid_row = 2;
    audition_selected_row(ringing);
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 1)));
    EXPECT_EQ(timeline,
              (QStringList{"08:00:00.001 play 铃声/上课铃.mp3", "08:00:00.001 on", "08:00:00.001 query",
                           "08:00:01.000 stop 铃声/上课铃.mp3", "08:00:01.000 play 铃声/放学.MP3",
                           "08:00:03.301 stop 铃声/放学.MP3", "08:00:03.301 play 铃声/下课.mp3",
                           "08:00:05.001 off", "08:00:05.001 query",
                           "08:00:05.001 stop 铃声/下课.mp3"}));
}

TEST_F(Audition, ALaterAuditionEndsAnEarlierOne) {
    set_timetable(w.window, {{"09:00:00", "上课铃+下课"}, {"10:00:00", "放学"}});
    state.selected_grid_row = 1;
    audition_selected_row(ringing);
    w.scheduler.advance(1000);
    state.selected_grid_row = 2;
    audition_selected_row(ringing);
    w.scheduler.advance(60000);
    EXPECT_EQ(timeline, (QStringList{"07:59:50.000 play 铃声/上课铃.mp3",
                                     "07:59:51.000 stop 铃声/上课铃.mp3",
                                     "07:59:51.000 play 铃声/放学.MP3"}));
}

// The engine leaves the cursor on the row it rang, without the cursor event: a
// click on that row then selects it all the same, and 试听 plays it.
TEST_F(Audition, AClickOnTheRowThatRangSelectsIt) {
    wire_audition(ringing);
    GridControl* grid = w.window.ui.高级表格1;
    set_timetable(w.window, {{"08:00:00", "上课铃"}, {"09:00:00", "下课"}});
    click_cell(*grid, 2, 0);
    ASSERT_EQ(state.selected_grid_row, 2);
    w.window.时钟1->start();
    w.scheduler.advance_to(QDateTime(tuesday, QTime(8, 0, 10)));
    ASSERT_EQ(grid->cursor_row(), 1);
    ASSERT_EQ(grid->background(1, 0), 255);

    click_cell(*grid, 1, 0);
    EXPECT_EQ(state.selected_grid_row, 1);
    EXPECT_EQ(grid->background(1, 0), 65280);
    EXPECT_EQ(grid->background(2, 0), 12607488);
    player->started.clear();
    w.window.ui.异形框2->click();
    EXPECT_EQ(player->started, QStringList{w.base.file("铃声/上课铃.mp3")});
}

TEST_F(Audition, MovingTheCursorPaintsItsRowGreenAndSelectsIt) {
    set_timetable(w.window, {{"08:00:00", "上课铃"}, {"09:00:00", "下课"}, {"10:00:00", "放学"}});
    GridControl* grid = w.window.ui.高级表格1;
    grid->set_background(2, 0, 2, 1, 255);  // rung last
    grid->move_cursor(3, 1);
    select_main_grid_row(w.window);
    EXPECT_EQ(state.selected_grid_row, 3);
    for (int column : {0, 1}) {
        for (int row : {1, 2}) EXPECT_EQ(grid->background(row, column), 12607488) << row;
        EXPECT_EQ(grid->background(3, column), 65280);
    }
}

}  // namespace
