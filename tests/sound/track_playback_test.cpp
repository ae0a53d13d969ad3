/*
 * Tests moving through a music list and advancing it when a track ends. The list file holds a
 * five-digit, zero-padded index and CRLF, then one GBK path per line. The Tracks fixture drives a
 * scripted player on simulated time: wait() lets the 300 ms after-start checks run, and tick()
 * runs the progress tick of 时钟3 by hand. The tests check that moving rewrites only the index line,
 * that failing tracks are each tried once before everything stops, and that a finished track
 * advances only music in a known order. RealTracks repeats two cases with the real player on real
 * time.
 */
#include "sound/track_playback.h"

#include <gtest/gtest.h>

#include <QTreeWidget>
#include <QTimer>
#include <random>

#include "core/settings.h"
#include "platform/clock.h"
#include "platform/second_ticker.h"
#include "platform/text.h"
#include "sound/media_player_setup.h"
#include "sound/music_list_file.h"
#include "sound/music_list_window.h"
#include "sound/music_list_wiring.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/weather_session.h"
#include "support/media_files.h"
#include "support/mpv_test_options.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A window with a scripted player and a music list "list.emp" in a temp folder.
class Tracks : public ::testing::Test {
protected:
    // The constructor body runs after every member is built. It points the state at the temp
    // folder and at the list name that make_list writes and loads, then wires the music-list
    // behaviour to the playback session.
    Tracks() {
        w.state.base_dir = dir.path();
        w.state.music_list_file = u"list.emp"_s;
        wire_music_list(playback);
    }

    void make_list(int index, const QStringList& paths) {
        // The header pads the index to five digits, so 2 becomes "00002\r\n". That is seven bytes,
        // which is why the tests compare file().left(7) and file().mid(7).
        QByteArray bytes = QByteArray::number(index).rightJustified(5, '0') + "\r\n";
        // Paths are written in GBK, so a path such as C:\音乐\b.mp3 also checks that non-ASCII names
        // survive the round trip.
        for (const QString& path : paths) bytes += text::to_gbk(path) + "\r\n";
        dir.write(u"list.emp"_s, bytes);
        // The list is reloaded after each write, so the window's list matches the file the test
        // just made.
        load_music_list(w.window);
    }
    QByteArray file() const { return dir.read(u"list.emp"_s); }
    // Simulated time moves only here, so a 300 ms wait in the code under test finishes only when a
    // test calls this.
    void wait(int ms) { w.scheduler.advance(ms); }
    // 时钟3 is a real QTimer: its ticks are run by hand.
    void tick() { progress_tick(playback); }

    TempDir dir;
    TestWindow w;
    // Members are built in declaration order, so dir and w exist before the player and sessions
    // that use w.window. The scripted player records its calls and the paths it started, and the
    // tests compare those records.
    ScriptedMediaPlayer* player = install_scripted_player(w.window);
    PlaybackSession playback{w.window};
    // The weather session is needed only to build a MusicListWindow in the selection test.
    WeatherSession weather{w.window};
    Ui::MainWindow& ui = w.window.ui;
};

TEST_F(Tracks, NextAndPreviousWrapAndRewriteOnlyTheIndexLine) {
    struct Case {
        int from;
        bool next;
        int to;
    };
    const QStringList paths{u"/m/a.mp3"_s, u"C:\\音乐\\b.mp3"_s, u"/m/c.mp3"_s};
    // Each case is from, next or previous, and the expected index. For example, 3 next wraps to 1
    // and 1 previous wraps to 3. Index 0 goes to 1 with next and to 3 with previous, the same as
    // before the first track.
    for (const Case c : {Case{3, true, 1}, Case{1, false, 3}, Case{1, true, 2}, Case{2, false, 1},
                         Case{0, true, 1}, Case{0, false, 3}}) {
        SCOPED_TRACE(testing::Message() << c.from << (c.next ? " next" : " previous"));
        make_list(1, paths);
        w.state.track_index = c.from;
        const QByteArray before = file();
        // The record is cleared so that the only started path afterwards is the track just moved
        // to.
        player->started.clear();

        c.next ? next_track(playback) : previous_track(playback);

        EXPECT_EQ(w.state.track_index, c.to);
        EXPECT_EQ(file().left(7), QByteArray::number(c.to).rightJustified(5, '0') + "\r\n");
        // The bytes after the seven-byte header must stay identical, so the GBK paths are never
        // rewritten.
        EXPECT_EQ(file().mid(7), before.mid(7));
        // track_index is 1-based, so track c.to is paths[c.to - 1].
        EXPECT_EQ(player->started, QStringList{paths[c.to - 1]});
        EXPECT_EQ(w.state.current_media_path, paths[c.to - 1]);
    }
}

TEST_F(Tracks, TheButtonsShowPauseAndMoveThroughTheList) {
    make_list(1, {u"/m/a.mp3"_s, u"C:\\音乐\\b.mp3"_s});
    // Play and pause start disabled, so the checks below show that the next button both swaps them
    // to the pause look and enables them.
    ui.播放按钮->setEnabled(false);
    ui.暂停按钮->setEnabled(false);
    ui.下一首按钮->setEnabled(true);
    ui.下一首按钮->click();
    EXPECT_TRUE(ui.播放按钮->isHidden());
    EXPECT_FALSE(ui.暂停按钮->isHidden());
    EXPECT_TRUE(ui.播放按钮->isEnabled());
    EXPECT_TRUE(ui.暂停按钮->isEnabled());
    // The song label is set only after the 300 ms after-start wait, not at the click.
    wait(300);
    EXPECT_EQ(ui.当前歌曲->text(), u"b.mp3"_s);

    ui.上一首按钮->setEnabled(true);
    ui.上一首按钮->click();
    wait(300);
    EXPECT_EQ(ui.当前歌曲->text(), u"a.mp3"_s);
    EXPECT_EQ(w.state.track_index, 1);
}

TEST_F(Tracks, AnEmptyListDoesNothing) {
    // With no paths, next, previous and play make no player calls, and the header stays exactly as
    // written.
    make_list(1, {});
    next_track(playback);
    previous_track(playback);
    play_music(playback);
    EXPECT_TRUE(player->calls.isEmpty());
    EXPECT_EQ(file(), QByteArray("00001\r\n"));
}

TEST_F(Tracks, PlayMusicStartsTheCurrentTrackFromTheStoppedState) {
    // The header index 2 selects b.mp3. The duration "245.4" later becomes 245 on both the state
    // and the bar.
    make_list(2, {u"/m/a.mp3"_s, u"/m/b.mp3"_s});
    player->set_duration(u"/m/b.mp3"_s, u"245.4"_s);
    const QByteArray before = file();
    ui.action_play_music->trigger();

    // Play from the stopped state first stops and closes the player, then sets the url and plays.
    EXPECT_EQ(player->calls, (QStringList{u"stop"_s, u"close"_s, u"url /m/b.mp3"_s, u"play"_s}));
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::music);
    EXPECT_TRUE(ui.下一首按钮->isEnabled());
    EXPECT_FALSE(w.window.时钟3->isActive());  // stopped by the stop, started after the wait
    wait(300);
    EXPECT_TRUE(w.window.时钟3->isActive());
    EXPECT_EQ(w.state.media_length, 245);
    EXPECT_EQ(ui.多功能条1->maximum(), 245);
    EXPECT_EQ(ui.当前歌曲->text(), u"b.mp3"_s);
    // Playing the current track leaves the file untouched.
    EXPECT_EQ(file(), before);
}

TEST_F(Tracks, PlayMusicWithIndexZeroPlaysNothing) {
    // Index 0 points at no track of the 1-based list, so nothing starts.
    make_list(0, {u"/m/a.mp3"_s});
    play_music(playback);
    EXPECT_TRUE(player->calls.isEmpty());
}

TEST_F(Tracks, FailingTracksAreEachTriedOnceThenEverythingStops) {
    const QStringList paths{u"/gone/a.mp3"_s, u"/gone/b.mp3"_s, u"C:\\音乐\\c.mp3"_s};
    // Trace of this test: each failure is judged at the next 300 ms wait and moves the list on,
    // writing the new index. So 1 becomes 2 and then 3. The failure of track 3 stops everything,
    // leaving index 3 and a failed count of 0.
    for (const QString& path : paths) player->fail(path);
    make_list(1, paths);
    int seconds = 0;
    // Counting ticks of the per-second timer 时钟2 shows it keeps running while failing tracks are
    // worked through.
    w.window.时钟2->set_handler([&](const QDateTime&) { ++seconds; });
    w.window.时钟2->start();

    play_music(playback);
    EXPECT_EQ(player->started, QStringList{paths[0]});
    wait(300);
    EXPECT_EQ(player->started, (QStringList{paths[0], paths[1]}));
    EXPECT_EQ(file().left(7), QByteArray("00002\r\n"));
    wait(300);
    EXPECT_EQ(file().left(7), QByteArray("00003\r\n"));
    wait(300);
    EXPECT_EQ(player->started, paths);
    EXPECT_EQ(w.state.failed_track_count, 0);
    EXPECT_FALSE(w.window.时钟3->isActive());
    EXPECT_FALSE(ui.下一首按钮->isEnabled());  // the stopped look
    EXPECT_EQ(w.state.track_index, 3);

    // Five more seconds start nothing, so a stopped list is not retried.
    wait(5000);
    EXPECT_EQ(player->started, paths);
    EXPECT_GE(seconds, 5);  // the per-second timer went on throughout
}

TEST_F(Tracks, OneFailingPathStopsAfterIt) {
    // With a single failing path, the list stops after one try instead of starting the same path
    // again.
    player->fail(u"/gone/a.mp3"_s);
    make_list(1, {u"/gone/a.mp3"_s});
    play_music(playback);
    wait(2000);
    EXPECT_EQ(player->started, QStringList{u"/gone/a.mp3"_s});
    EXPECT_EQ(w.state.failed_track_count, 0);
    EXPECT_FALSE(w.window.时钟3->isActive());
}

TEST_F(Tracks, AFailedTrackIsSkippedAndTheNextOneThatPlaysResetsTheCount) {
    player->fail(u"/gone/a.mp3"_s);
    make_list(1, {u"/gone/a.mp3"_s, u"/m/b.mp3"_s, u"/m/c.mp3"_s});
    play_music(playback);
    wait(300);
    // The failure of a.mp3 raises the count to 1. At the next wait b.mp3 plays and the count
    // returns to 0.
    EXPECT_EQ(w.state.failed_track_count, 1);
    wait(300);
    EXPECT_EQ(player->started, (QStringList{u"/gone/a.mp3"_s, u"/m/b.mp3"_s}));
    EXPECT_EQ(w.state.failed_track_count, 0);
    EXPECT_TRUE(w.window.时钟3->isActive());
    EXPECT_EQ(ui.当前歌曲->text(), u"b.mp3"_s);
}

TEST_F(Tracks, ATrackStillOpeningAfterTheWaitIsJudgedWhenItHasOpened) {
    player->fail(u"/gone/a.mp3"_s);
    // open_slowly keeps a.mp3 opening past the 300 ms mark, so nothing is judged at that wait.
    // opened() then reports the failure, and the following wait moves to b.mp3.
    player->open_slowly(u"/gone/a.mp3"_s);
    make_list(1, {u"/gone/a.mp3"_s, u"/m/b.mp3"_s});
    play_music(playback);
    wait(300);
    EXPECT_EQ(player->started, QStringList{u"/gone/a.mp3"_s});
    player->opened();  // the failure shows only now
    wait(300);
    EXPECT_EQ(player->started, (QStringList{u"/gone/a.mp3"_s, u"/m/b.mp3"_s}));
    EXPECT_EQ(w.state.track_index, 2);
}

// Whether the end of a track moves the list on, by order and by what was playing.
TEST_F(Tracks, TheEndOfATrackAdvancesOnlyMusicInAKnownOrder) {
    struct Case {
        const char* order;
        PlaybackKind kind;
        bool advances;
    };
    // "否" and "是" are the words the order buttons write for in order and random, and both advance.
    // An empty word or "x" gives no known order and no advance. Anthem, station and no kind never
    // advance.
    const Case cases[] = {{"否", PlaybackKind::music, true},    {"是", PlaybackKind::music, true},
                          {"", PlaybackKind::music, false},     {"x", PlaybackKind::music, false},
                          {"否", PlaybackKind::anthem, false},  {"是", PlaybackKind::station, false},
                          {"否", PlaybackKind::none, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.order << " " << static_cast<int>(c.kind));
        make_list(2, {u"/m/a.mp3"_s, u"/m/b.mp3"_s, u"/m/c.mp3"_s});
        // A draw fixed at 3 sends random order to c.mp3, the same track that in order gives after
        // b.mp3, so both cases expect index 3.
        playback.random_between = [](int, int) { return 3; };
        w.state.random_play = music_order_from_word(QString::fromUtf8(c.order));
        w.state.playback_kind = c.kind;
        w.state.current_media_path = u"/m/b.mp3"_s;
        player->set_url(w.state.current_media_path);
        player->play();
        w.window.时钟3->start(100);
        // The position 42.7 shows as 42 on the bar after one tick.
        player->set_position(42.7);
        set_media_length(w.window, 100);
        tick();
        EXPECT_EQ(ui.多功能条1->value(), 42);

        player->calls.clear();
        player->finish();
        if (c.advances) {
            // When the list advances, the first player call is close, then the url of c.mp3 is
            // set.
            EXPECT_EQ(player->calls.first(), u"close"_s);
            EXPECT_EQ(w.state.track_index, 3);
            EXPECT_EQ(file().left(7), QByteArray("00003\r\n"));
            EXPECT_EQ(player->url(), u"/m/c.mp3"_s);
        } else {
            // When the list does not advance, the player gets no calls at all.
            EXPECT_TRUE(player->calls.isEmpty());
            EXPECT_EQ(w.state.track_index, 2);
        }
    }
}

// The end of the track comes while 时钟3 is stopped, or is the end of a medium
// that has been replaced since: the list stays.
TEST_F(Tracks, TheListStaysWhenTheTimerIsStoppedOrTheEndIsOfAnOlderMedium) {
    make_list(1, {u"/m/a.mp3"_s, u"/m/b.mp3"_s});
    w.state.random_play = MusicOrder::in_order;
    w.state.playback_kind = PlaybackKind::music;
    player->set_url(u"/m/a.mp3"_s);
    player->play();
    // The track finishes while 时钟3 is stopped, so the index stays at 1.
    player->finish();
    EXPECT_EQ(w.state.track_index, 1);

    w.window.时钟3->start(100);
    player->play();
    // The ticket of the playing medium is taken before set_url starts a newer one, so the ended
    // signal names a medium that is no longer current.
    const quint64 older = player->ticket();
    player->set_url(u"/m/b.mp3"_s);
    Q_EMIT player->medium_ended(older);
    EXPECT_EQ(w.state.track_index, 1);
    // The two entries come from the two play() calls on a.mp3; no other track was started.
    EXPECT_EQ(player->started, (QStringList{u"/m/a.mp3"_s, u"/m/a.mp3"_s}));
}

TEST_F(Tracks, PausedOrPlayingTracksDoNotAdvance) {
    make_list(1, {u"/m/a.mp3"_s, u"/m/b.mp3"_s});
    w.state.random_play = MusicOrder::in_order;
    play_music(playback);
    wait(300);
    // Ticks while playing and then while paused must start nothing; only a finished medium moves
    // the list.
    tick();
    player->pause();
    tick();
    EXPECT_EQ(player->started, QStringList{u"/m/a.mp3"_s});
}

TEST_F(Tracks, InOrderTheLastTrackIsFollowedByTheFirstAndASingleTrackRepeats) {
    for (const QStringList& paths :
         {QStringList{u"/m/a.mp3"_s, u"/m/b.mp3"_s}, QStringList{u"/m/a.mp3"_s}}) {
        // Passing paths.size() as the index starts at the last track. With two tracks, 2 wraps to
        // 1; with one track, 1 repeats 1.
        make_list(paths.size(), paths);
        w.state.random_play = MusicOrder::in_order;
        play_music(playback);
        wait(300);
        player->started.clear();
        player->finish();
        EXPECT_EQ(player->started, QStringList{u"/m/a.mp3"_s});
        EXPECT_EQ(w.state.track_index, 1);
    }
}

TEST_F(Tracks, RandomOrderDrawsFromTheWholeListWithTheGivenGenerator) {
    const QStringList paths{u"/m/1.mp3"_s, u"/m/2.mp3"_s, u"/m/3.mp3"_s, u"/m/4.mp3"_s,
                            u"/m/5.mp3"_s};
    make_list(1, paths);
    // Two generators with the same seed give the same draws. One feeds random_between, the other
    // predicts each draw over 1 to 5, which checks that the whole list range is passed.
    std::mt19937 generator(20260302);
    std::mt19937 expected_generator(20260302);
    playback.random_between = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(generator);
    };
    w.state.random_play = MusicOrder::random;
    play_music(playback);
    wait(300);
    for (int round = 0; round < 20; ++round) {
        const int expected = std::uniform_int_distribution<int>(1, 5)(expected_generator);
        player->finish();
        // ASSERT stops the loop at the first mismatch, because later rounds would differ too.
        ASSERT_EQ(w.state.track_index, expected);
        EXPECT_EQ(player->url(), paths[expected - 1]);
        EXPECT_EQ(file().left(7), QByteArray::number(expected).rightJustified(5, '0') + "\r\n");
        // The wait lets the start checks of the new track finish before the next finish.
        wait(300);
    }
}

TEST_F(Tracks, AnEmptyListClosesThePlayerAtTheEndAndStopsThere) {
    make_list(1, {});
    w.state.random_play = MusicOrder::in_order;
    w.state.playback_kind = PlaybackKind::music;
    w.window.时钟3->start(100);
    player->set_url(u"/m/gone-from-the-list.mp3"_s);
    player->play();
    // The playing path is not in the empty list. Ending it still closes the player, and the tick
    // after that makes no calls.
    player->finish();
    EXPECT_EQ(player->calls.last(), u"close"_s);
    player->calls.clear();
    tick();
    EXPECT_TRUE(player->calls.isEmpty());
}

TEST_F(Tracks, TheOrderButtonsStayOppositeAndWriteTheSetting) {
    ui.循环按钮->setChecked(true);
    ui.随机按钮->setChecked(false);
    // Clicking the checked loop button unchecks it and checks random, so the two stay opposite.
    // The setting is written as "是" for random and "否" for in order.
    ui.循环按钮->click();
    EXPECT_FALSE(ui.循环按钮->isChecked());
    EXPECT_TRUE(ui.随机按钮->isChecked());
    EXPECT_EQ(w.state.random_play, MusicOrder::random);
    EXPECT_EQ(read_setting(dir.path(), week_keys::random), u"是"_s);

    ui.循环按钮->click();
    EXPECT_EQ(w.state.random_play, MusicOrder::in_order);
    EXPECT_EQ(read_setting(dir.path(), week_keys::random), u"否"_s);
    ui.随机按钮->click();
    EXPECT_TRUE(ui.随机按钮->isChecked());
    EXPECT_FALSE(ui.循环按钮->isChecked());
    EXPECT_EQ(read_setting(dir.path(), week_keys::random), u"是"_s);
}

TEST_F(Tracks, WithoutAnOrderOneClickMakesTheListAdvance) {
    make_list(1, {u"/m/a.mp3"_s, u"/m/b.mp3"_s});
    play_music(playback);
    wait(300);
    // Both order buttons start released, so the order is unknown and the end of a.mp3 starts
    // nothing.
    player->finish();
    EXPECT_EQ(player->started, QStringList{u"/m/a.mp3"_s});

    ui.随机按钮->click();  // both start released: this one pressed, 循环按钮 pressed too
    EXPECT_EQ(w.state.random_play, MusicOrder::random);
    // After the click the order is random, and the fixed draw 2 picks b.mp3 at the next finish.
    playback.random_between = [](int, int) { return 2; };
    player->play();
    player->finish();
    EXPECT_EQ(player->started.last(), u"/m/b.mp3"_s);
}

TEST_F(Tracks, NextTrackDuringRadioKeepsTheKindAndDoesNotAdvanceLater) {
    make_list(1, {u"/m/a.mp3"_s, u"/m/b.mp3"_s});
    w.state.random_play = MusicOrder::in_order;
    w.state.playback_kind = PlaybackKind::station;
    player->set_url(u"http://radio.example/stream"_s);
    player->play();
    // next_track during a station plays b.mp3 but keeps the station kind, so its later end does
    // not advance the list.
    next_track(playback);
    EXPECT_EQ(player->url(), u"/m/b.mp3"_s);
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::station);
    wait(300);
    player->started.clear();
    player->finish();
    EXPECT_TRUE(player->started.isEmpty());
}

// The music-list window as its list view looks from here.
TEST_F(Tracks, TheSelectionFollowsTheTrackOnlyWhenOneItemIsSelected) {
    make_list(1, {u"/m/1.mp3"_s, u"/m/2.mp3"_s, u"/m/3.mp3"_s});
    struct Case {
        QList<int> before;
        QList<int> after;  // after next_track from track 1 to track 2
    };
    // Each case is the rows selected before, then the rows selected after moving from track 1 to
    // track 2. A single row moves to row 1; no selection and two selected rows stay as they were.
    for (const Case& c : {Case{{0}, {1}}, Case{{}, {}}, Case{{0, 2}, {0, 2}}}) {
        // The index is reset to 1 for every case, and the window is built inside the loop, so each
        // case starts fresh and the window is destroyed at the end of the iteration.
        w.state.track_index = 1;
        MusicListWindow music(playback, weather);
        QTreeWidget* list = music.ui.播放列表框;
        list->clearSelection();
        for (int row : c.before) list->topLevelItem(row)->setSelected(true);
        next_track(playback);
        QList<int> selected;
        for (const QModelIndex& index : list->selectionModel()->selectedRows())
            selected << index.row();
        std::sort(selected.begin(), selected.end());
        EXPECT_EQ(selected, c.after);
    }
    next_track(playback);  // the window is gone: nothing to select, no harm
    EXPECT_EQ(w.state.track_index, 3);
}

// The real player, real files and real time.
class RealTracks : public ::testing::Test {
protected:
    // Runs once before the first RealTracks test.
    static void SetUpTestSuite() { warm_up_mpv(); }

    RealTracks() {
        install_media_player(window, mpv_test_options());
        wire_music_list(playback);
        state.base_dir = dir.path();
        state.music_list_file = u"list.emp"_s;
        // In order is set, so the end of a real track moves on to the next one.
        state.random_play = MusicOrder::in_order;
    }
    void make_list(const QStringList& paths) {
        // Real lists always start at track 1.
        QByteArray bytes = "00001\r\n";
        for (const QString& path : paths) bytes += text::to_gbk(path) + "\r\n";
        dir.write(u"list.emp"_s, bytes);
        load_music_list(window);
    }

    TempDir dir;
    // Unlike TestWindow, this window runs on real time, so the tests poll with wait_for.
    RealTimeWindow w;
    ProgramState& state = w.state;
    MainWindow& window = w.window;
    PlaybackSession playback{window};
};

TEST_F(RealTracks, MissingFilesAreWorkedThroughWithoutHoldingUpTheWindow) {
    // a.mp3 and c.wma are never written, and the second path does not exist here, so all three are
    // missing. The other timer checks that the event loop keeps running through the waits.
    make_list({dir.file(u"a.mp3"_s), u"C:\\音乐\\b.mp3"_s, dir.file(u"c.wma"_s)});
    int timer_ticks = 0;
    QTimer other_timer;
    QObject::connect(&other_timer, &QTimer::timeout, [&] { ++timer_ticks; });
    other_timer.start(50);

    play_music(playback);
    ASSERT_TRUE(wait_for([&] { return state.track_index == 3 && !window.时钟3->isActive(); }));
    EXPECT_TRUE(
        wait_for([&] { return !window.时钟3->isActive() && state.failed_track_count == 0; }));
    EXPECT_GE(timer_ticks, 3);  // the other timer ran all along the waits
    EXPECT_EQ(dir.read(u"list.emp"_s).left(7), QByteArray("00003\r\n"));
}

TEST_F(RealTracks, AtTheEndOfATrackTheNextOneStarts) {
    const QString first = dir.file(u"first.wav"_s);
    const QString second = dir.file(u"second.wav"_s);
    // A 0.5 s track and a 1.0 s track, so the end of the first comes quickly and starts the
    // second.
    ASSERT_TRUE(write_wav(first, 0.5));
    ASSERT_TRUE(write_wav(second, 1.0));
    make_list({first, second});
    play_music(playback);
    ASSERT_TRUE(wait_for([&] { return window.player()->url() == second; }));
    EXPECT_EQ(state.track_index, 2);
    EXPECT_TRUE(wait_for([&] { return window.ui.当前歌曲->text() == u"second.wav"_s; }));
    EXPECT_TRUE(wait_for(
        [&] { return window.player()->play_state() == MediaPlayer::PlayState::playing; }));
}

}  // namespace
