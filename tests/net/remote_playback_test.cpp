#include "net/remote_playback.h"

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

// A bell asked for by a remote client starts at once; its length is shown when
// it has been read, unless another medium has taken the player by then.
TEST(RemotePlayback, TheLengthFollowsTheStartAndOnlyForItsOwnMedium) {
    TestWindow w;
    ScriptedMediaPlayer* player = install_scripted_player(w.window);
    const QString bell = bell_file_path(w.state.base_dir, QStringLiteral("下课铃"));
    const QString alarm = w.state.base_dir + QStringLiteral("/铃声/警报.wma");
    player->set_duration(bell, QStringLiteral("3"));
    player->set_duration(alarm, QStringLiteral("12.7"));
    player->hold_durations();
    PlaybackSession playback(w.window);

    remote_play_bell(playback, QStringLiteral("下课铃"));
    EXPECT_EQ(player->started, QStringList{bell});
    EXPECT_EQ(w.state.media_length, 0);
    player->answer_durations();
    QCoreApplication::processEvents();  // the answers come as queued calls
    EXPECT_EQ(w.state.media_length, 3);

    player->hold_durations();
    remote_alarm(playback);
    start_medium(w.window, QStringLiteral("/音乐/一.mp3"));
    player->answer_durations();
    QCoreApplication::processEvents();
    EXPECT_EQ(player->started, (QStringList{bell, alarm, QStringLiteral("/音乐/一.mp3")}));
    EXPECT_EQ(w.state.media_length, 3);
}

}  // namespace
