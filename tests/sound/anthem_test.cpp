#include "sound/anthem.h"

#include "core/main_window.h"
#include "core/program_state.h"
#include "sound/music_list_wiring.h"
#include "sound/playback_session.h"
#include "sound/track_playback.h"
#include "sound/transport.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class Anthem : public ::testing::Test {
protected:
    Anthem() {
        wire_music_list(playback);
        anthem = w.base.file("升旗音乐.mp3");
        player->set_duration(anthem, "245.7");
        for (const QString track : {"/音乐/一.mp3", "/音乐/二.mp3"}) w.state.music_list.append(track);
        w.state.random_play = MusicOrder::in_order;
    }

    QString song() const { return w.window.ui.当前歌曲->text(); }

    TestWindow w;
    ScriptedMediaPlayer* player = install_scripted_player(w.window);
    PlaybackSession playback{w.window};
    QString anthem;
};

// The anthem stops the music list, and the list does not go on after it.
TEST_F(Anthem, PlaysOverAMusicListWhichDoesNotGoOnAfterIt) {
    w.state.track_index = 1;
    play_music(playback);
    w.scheduler.advance(300);
    ASSERT_EQ(song(), "一.mp3");
    player->calls.clear();

    play_anthem(playback);
    EXPECT_EQ(player->calls, (QStringList{"stop", "close", "url " + anthem, "play"}));
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::anthem);
    EXPECT_EQ(w.state.current_media_path, anthem);
    EXPECT_TRUE(w.window.时钟3->isActive());
    EXPECT_TRUE(w.window.ui.播放按钮->isHidden());
    EXPECT_FALSE(w.window.ui.上一首按钮->isEnabled());
    EXPECT_EQ(song(), "一.mp3");  // until its length is read
    w.scheduler.advance(300);
    EXPECT_EQ(song(), "升旗音乐");
    EXPECT_EQ(w.state.media_length, 245);

    player->finish();
    EXPECT_EQ(player->started, (QStringList{"/音乐/一.mp3", anthem}));
    EXPECT_EQ(w.state.track_index, 1);
}

// A missing anthem: everything as for a good file, the length of the medium before.
TEST_F(Anthem, AMissingAnthemSetsAllButTheLength) {
    set_media_length(w.window, 12);
    player->fail(anthem);
    play_anthem(playback);
    w.scheduler.advance(300);
    EXPECT_EQ(song(), "升旗音乐");
    EXPECT_EQ(w.state.media_length, 12);
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::anthem);
    EXPECT_TRUE(w.window.时钟3->isActive());
}

// Stopped within its first 300 ms, the anthem names nothing over what came next.
TEST_F(Anthem, AStartInItsFirstMomentKeepsItsOwnName) {
    play_anthem(playback);
    w.scheduler.advance(100);
    w.window.ui.当前歌曲->setText("台1-播电台");
    start_medium(w.window, "http://127.0.0.1:8000/1.mp3");
    w.scheduler.advance(300);
    EXPECT_EQ(song(), "台1-播电台");
    EXPECT_EQ(w.state.media_length, 0);
}

}  // namespace
