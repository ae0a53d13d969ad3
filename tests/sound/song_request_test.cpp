/*
 * Tests for asking the user for a song or video file. The fixture swaps the open-file dialog for a
 * lambda that checks the dialog's parent is the main window, records each request and returns
 * `answer`. A scripted media player records what playback does to it. The tests check the two
 * dialog definitions, that cancelling leaves running music untouched, and that a chosen file plays
 * as a single request item with its bare file name shown.
 */
#include "sound/song_request.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"

#include <QTimer>
#include <gtest/gtest.h>

namespace {

class SongRequest : public ::testing::Test {
protected:
    SongRequest() {
        w.services.file_dialogs.open = [this](QWidget* parent, const FileDialogRequest& request) {
            EXPECT_EQ(parent, &w.window);
            requests << request;
            return answer;
        };
    }

    QString song() const { return w.window.ui.当前歌曲->text(); }

    TestWindow w;
    // Members are built in declaration order, so `w` must come first: the scripted player is
    // installed into `w.window` before `playback` is built on that same window.
    ScriptedMediaPlayer* player = install_scripted_player(w.window);
    PlaybackSession playback{w.window};
    QString answer;  // what the user chooses; "" cancels
    QList<FileDialogRequest> requests;
};

TEST_F(SongRequest, TheTwoDialogsOfferTheirTypesInBothLetterCases) {
    EXPECT_EQ(song_dialog_menu.name, "通用对话框3");
    EXPECT_EQ(song_dialog_menu.filter,
              "音乐文件 (*.MP3 *.mp3 *.WAV *.wav *.WMA *.wma *.midi *.MIDI *.asf *.ASF *.wm *.WM "
              "*.snd *.SND *.au *.AU *.mid *.MID);;"
              "电影文件 (*.DAT *.dat *.MPG *.mpg *.AVI *.avi *.wmv *.WMV *.mpeg *.MPEG *.m1v *.M1V "
              "*.mp2 *.MP2)");
    EXPECT_EQ(song_dialog_label.name, "通用对话框1");
    EXPECT_TRUE(song_dialog_label.filter.startsWith("电影文件 (*.DAT *.dat"));
    for (const char* type : {"*.rmvb *.RMVB", "*.rm *.RM", "*.flv *.FLV", "*.mp4 *.MP4",
                             "*.3gp *.3GP", ");;音乐文件 (*.MP3 *.mp3"})
        EXPECT_TRUE(song_dialog_label.filter.contains(type)) << type;
    for (const FileDialogRequest& dialog : {song_dialog_menu, song_dialog_label}) {
        EXPECT_EQ(dialog.folder, QString());
        EXPECT_EQ(dialog.default_suffix, QString());
    }
}

TEST_F(SongRequest, ACancelledDialogChangesNothing) {
    player->start("/音乐/一.mp3");
    w.state.playback_kind = PlaybackKind::music;
    show_music_playing(w.window);
    // Starting 时钟3 here lets the test show that a cancelled request does not stop it.
    w.window.时钟3->start(100);
    w.window.ui.当前歌曲->setText("一.mp3");
    // Cleared so the later comparison sees only calls made by the request itself.
    player->calls.clear();

    request_song(playback, song_dialog_menu);
    // Advancing the fake clock by a second shows that no deferred step runs after a cancel either.
    w.scheduler.advance(1000);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].name, "通用对话框3");
    EXPECT_EQ(player->calls, QStringList());
    EXPECT_EQ(player->play_state(), MediaPlayer::PlayState::playing);
    EXPECT_EQ(song(), "一.mp3");
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::music);
    EXPECT_TRUE(w.window.ui.上一首按钮->isEnabled());
    EXPECT_TRUE(w.window.时钟3->isActive());
}

TEST_F(SongRequest, TheChosenFilePlaysAsASingleItem) {
    struct Case {
        QString chosen;
        QString shown;
    };
    const Case cases[] = {
        {"/home/老师/视频/国旗下讲话.mp4", "国旗下讲话.mp4"},
        {"歌.mp3", "歌.mp3"},  // no folder: the whole name
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen.toStdString());
        player->calls.clear();
        // The scripted player reports "61.9" seconds for this path, and the length check below
        // expects 61, so the fractional part is dropped.
        player->set_duration(c.chosen, "61.9");
        answer = c.chosen;
        request_song(playback, song_dialog_label);
        EXPECT_EQ(requests.last().name, "通用对话框1");
        EXPECT_EQ(song(), c.shown);
        EXPECT_EQ(w.state.current_media_path, c.chosen);
        EXPECT_EQ(w.state.playback_kind, PlaybackKind::request);
        // The previous media is stopped and closed before the new path is set and played.
        EXPECT_EQ(player->calls, (QStringList{"stop", "close", "url " + c.chosen, "play"}));
        EXPECT_TRUE(w.window.时钟3->isActive());
        EXPECT_TRUE(w.window.ui.播放按钮->isHidden());
        EXPECT_FALSE(w.window.ui.暂停按钮->isHidden());
        w.scheduler.advance(300);
        EXPECT_EQ(w.state.media_length, 61);
        // Reset so the next case's length check cannot pass on this case's value.
        set_media_length(w.window, 0);
    }
}

}  // namespace
