/*
 * Checks the two ways of starting a radio station, next_station and play_timetable_station,
 * against a scripted player that records its calls. Each test then reads which calls were made and
 * what the window and ProgramState show. RadioWindow builds a fresh window, player and
 * PlaybackSession, and names the stations 台1, 台2, … with one URL each. Station numbers in the
 * cursor and the timetable count from 1. next_station steps the cursor and plays over whatever
 * plays, while the timetable path stops the player first and puts on the radio look.
 */
#include "sound/radio.h"

#include "core/main_window.h"
#include "core/program_state.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

QString station_url(int station) { return QStringLiteral("http://127.0.0.1:8000/%1.mp3").arg(station); }

// A main window with a scripted player that counts the stops of the remote sound.
struct RadioWindow {
    RadioWindow() {
        // next_station calls this hook once for each station it starts, while
        // play_timetable_station leaves it alone; remote_sound_stops lets the tests tell the two
        // apart.
        playback.stop_remote_sound = [this] { ++remote_sound_stops; };
    }

    // Both lists are cleared first, so set_stations(0) leaves a table with no station at all.
    void set_stations(int count) {
        w.state.station_names.clear();
        w.state.station_urls.clear();
        for (int station = 1; station <= count; ++station) {
            w.state.station_names.append(QStringLiteral("台%1").arg(station));
            w.state.station_urls.append(station_url(station));
        }
    }
    QString song() const { return w.window.ui.当前歌曲->text(); }

    TestWindow w;
    // Members are built in declaration order: the window exists before the player is installed
    // into it and before the session takes it.
    ScriptedMediaPlayer* player = install_scripted_player(w.window);
    PlaybackSession playback{w.window};
    int remote_sound_stops = 0;
};

class Radio : public ::testing::Test, protected RadioWindow {};

TEST_F(Radio, NextStationStepsTheCursorAndWrapsAfterTheLast) {
    struct Case {
        int stations;
        int cursor;
        int played;  // 0: nothing
    };
    // The next station is cursor + 1, wrapping to 1 after the last: 3 of 3 goes to 1, 1 of 3 goes
    // to 2, and a cursor of 0 also lands on 1. A cursor above the count or below 0 plays nothing.
    const Case cases[] = {
        {3, 3, 1}, {3, 1, 2}, {4, 2, 3}, {1, 1, 1},
        {3, 0, 1},  // a fresh installation's station 0
        // No station to go to: nothing happens.
        {0, 0, 0}, {3, 4, 0}, {3, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stations << " stations, cursor " << c.cursor);
        // A fresh window per case keeps the recorded calls, the stop counter and the label from
        // carrying over.
        RadioWindow t;
        t.set_stations(c.stations);
        t.w.state.station_cursor = c.cursor;
        t.w.window.ui.当前歌曲->setText(QStringLiteral("上课铃"));
        next_station(t.playback);
        if (c.played == 0) {
            EXPECT_EQ(t.player->calls, QStringList());
            EXPECT_EQ(t.w.state.station_cursor, c.cursor);
            EXPECT_EQ(t.song(), QStringLiteral("上课铃"));
            EXPECT_EQ(t.w.state.playback_kind, PlaybackKind::none);
            EXPECT_EQ(t.remote_sound_stops, 0);
            continue;
        }
        // No stop or close comes first: the station is started over what was playing.
        EXPECT_EQ(t.player->calls, (QStringList{"url " + station_url(c.played), "play"}));
        EXPECT_EQ(t.w.state.station_cursor, c.played);
        EXPECT_EQ(t.song(), QStringLiteral("台%1-播电台").arg(c.played));
        EXPECT_EQ(t.w.state.playback_kind, PlaybackKind::station);
        EXPECT_EQ(t.remote_sound_stops, 1);
    }
}

// After an initialisation the cursor stands on the timetable's station.
TEST_F(Radio, PressesAfterStartUpPlayTheStationsFromTheOneAfterTheTimetables) {
    set_stations(4);
    w.state.timetable_station = 2;
    // Starting from cursor 2 of 4, four presses play 3 and 4, then wrap to 1 and 2.
    w.state.station_cursor = w.state.timetable_station;
    for (int press = 0; press < 4; ++press) next_station(playback);
    EXPECT_EQ(player->started,
              (QStringList{station_url(3), station_url(4), station_url(1), station_url(2)}));
}

// Over a music track: no stop, no look, 时钟3 and the progress go on.
TEST_F(Radio, NextStationPlaysOverWhatPlaysAndLeavesTheRestAlone) {
    set_stations(2);
    w.state.playback_kind = PlaybackKind::music;
    show_music_playing(w.window);
    w.window.时钟3->start(100);
    set_media_length(w.window, 200);
    w.window.ui.多功能条1->setValue(42);
    w.state.current_media_path = QStringLiteral("/音乐/一.mp3");
    playback.stop_remote_sound = nullptr;  // nothing plays from memory
    next_station(playback);
    EXPECT_EQ(player->calls, (QStringList{"url " + station_url(1), "play"}));
    EXPECT_TRUE(w.window.时钟3->isActive());
    EXPECT_EQ(w.window.ui.多功能条1->value(), 42);
    EXPECT_TRUE(w.window.ui.上一首按钮->isEnabled());
    // The buttons keep the music look: 上一首按钮 stays enabled and 选台 stays disabled.
    EXPECT_FALSE(w.window.ui.选台->isEnabled());
    EXPECT_EQ(w.state.current_media_path, QStringLiteral("/音乐/一.mp3"));
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::station);
}

TEST_F(Radio, TheTimetableStationPlaysFromTheStoppedStateWithTheRadioLook) {
    set_stations(3);
    w.state.timetable_station = 2;
    w.state.current_media_path = QStringLiteral("/升旗音乐.mp3");
    w.state.playback_kind = PlaybackKind::anthem;
    w.window.时钟3->start(100);
    set_media_length(w.window, 200);
    w.window.ui.多功能条1->setValue(42);
    play_timetable_station(playback);
    // Unlike next_station, this path stops and closes the player before opening the station's URL.
    EXPECT_EQ(player->calls, (QStringList{"stop", "close", "url " + station_url(2), "play"}));
    EXPECT_EQ(song(), QStringLiteral("台2-播电台"));
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::station);
    EXPECT_FALSE(w.window.时钟3->isActive());
    // The progress value goes back to 0, while its maximum keeps the earlier length of 200.
    EXPECT_EQ(w.window.ui.多功能条1->value(), 0);
    EXPECT_EQ(w.window.ui.多功能条1->maximum(), 200);
    EXPECT_EQ(w.window.ui.画板2->text(), QStringLiteral("00:00/0:00"));
    EXPECT_FALSE(w.window.ui.开电台->isEnabled());
    EXPECT_TRUE(w.window.ui.选台->isEnabled());
    EXPECT_EQ(w.state.current_media_path, QStringLiteral("/升旗音乐.mp3"));
    EXPECT_EQ(remote_sound_stops, 0);
}

TEST_F(Radio, ATimetableStationOutsideTheTableDoesNothing) {
    // Valid timetable stations run from 1 to the count, so 0, 4 and -2 of three stations, and 1 of
    // none, all fall outside.
    for (const auto& [stations, station] : {std::pair{3, 0}, {3, 4}, {3, -2}, {0, 1}}) {
        SCOPED_TRACE(testing::Message() << stations << " stations, station " << station);
        RadioWindow t;
        t.set_stations(stations);
        t.w.state.timetable_station = station;
        t.w.window.时钟3->start(100);
        play_timetable_station(t.playback);
        EXPECT_EQ(t.player->calls, QStringList());
        EXPECT_TRUE(t.w.window.时钟3->isActive());
        EXPECT_EQ(t.w.state.playback_kind, PlaybackKind::none);
        EXPECT_EQ(t.song(), QString());
    }
}

}  // namespace
