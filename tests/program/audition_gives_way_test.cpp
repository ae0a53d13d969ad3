// An audition waiting between the parts of a combined entry, on the wired main
// window: whatever the user or a remote command starts or stops then ends it,
// so its second part never cuts in later. A rung entry goes on as it was.
#include "program/main_window_wiring.h"

#include "core/remote_password.h"
#include "net/remote_servers.h"
#include "platform/second_ticker.h"
#include "platform/text.h"
#include "sound/music_list_window.h"
#include "support/recording_port.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/timetable.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>

namespace {

const QString station_one = "http://127.0.0.1:8000/one.mp3";
const QString station_two = "http://127.0.0.1:8000/two.mp3";
const QString track = "/音乐/一.mp3";
const QString chosen_song = "/视频/国旗下讲话.mp4";

// A wired main window on simulated time with the scripted player: broadcasts
// of 15 s, two stations, a music list of one track, a song to choose, and a
// remote password.
class Wired {
public:
    Wired() {
        player = install_scripted_player(w.window);
        w.window.set_port(std::make_unique<RecordingPort>([](const QString&) {}));
        w.state.broadcast_seconds = 15;
        for (const QString& name : {QString("一台"), QString("二台")})
            w.state.station_names.append(name);
        for (const QString& url : {station_one, station_two}) w.state.station_urls.append(url);
        w.state.timetable_station = 1;
        w.state.station_cursor = 1;
        w.state.music_list.append(track);
        w.state.track_index = 1;
        w.state.remote_password = remote_password_to_store("s3cret", {});
        w.services.file_dialogs.open = [](QWidget*, const FileDialogRequest&) {
            return chosen_song;
        };
        w.state.bell_names.append("上课铃");
        w.base.write("铃声/上课铃.mp3", "x");
        player->set_duration(w.base.file("铃声/上课铃.mp3"), "10");
        wiring = std::make_unique<MainWindowWiring>(w.window);
        // Counted on the servers' thread, after the servers' own handler.
        wiring->remote.on_servers_thread([this](RemoteServers& servers) {
            QObject::connect(&servers.处理, &ChunkServer::chunk_received,
                             [this] { ++commands_handled; });
        });
    }

    // One message to the command server 处理, from a client that has passed
    // the password check; returns once the server has handled it.
    void remote(const QByteArray& message) {
        if (client.state() != QAbstractSocket::ConnectedState) {
            client.connectToHost(QHostAddress::LocalHost, wiring->remote.ports().command);
            ASSERT_TRUE(client.waitForConnected(5000));
            send("10+s3cret");
        }
        send(message);
    }

    TestWindow w;
    ScriptedMediaPlayer* player = nullptr;
    std::unique_ptr<MainWindowWiring> wiring;

private:
    void send(const QByteArray& message) {
        const int expected = commands_handled + 1;
        client.write(message);
        EXPECT_TRUE(wait_for([&] { return commands_handled >= expected; }));
        // What the servers handed over by then is carried out from this thread's event loop.
        QCoreApplication::processEvents();
    }

    QTcpSocket client;
    std::atomic<int> commands_handled = 0;
};

using Action = std::function<void(Wired&)>;

void double_click_track(Wired& f) {
    f.w.window.ui.超级按钮1->click();
    QTreeWidget* view = f.wiring->playback.music_window->ui.播放列表框;
    const QPoint first = view->visualItemRect(view->topLevelItem(0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, first);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, first);
}

}  // namespace

TEST(AuditionGivesWay, AnyStartOrStopAskedForEndsAWaitingAudition) {
    struct Case {
        const char* name;
        const char* entry;  // its first part leaves the button of the action enabled
        Action act;
        QStringList started;  // by the action, up to ten minutes later
    };
    const QString anthem = "升旗音乐.mp3";
    const QString bell = "铃声/下课.mp3";
    const Case cases[] = {
        // Nothing asked for: the second part comes after the broadcast.
        {"nothing", "播电台+下课", [](Wired&) {}, {bell}},
        {"停止", "播电台+下课", [](Wired& f) { f.w.window.ui.停止按钮->click(); }, {}},
        {"放国歌", "播电台+下课", [](Wired& f) { f.w.window.ui.action_play_anthem->trigger(); },
         {anthem}},
        {"开电台", "上课铃+下课", [](Wired& f) { f.w.window.ui.开电台->click(); }, {station_one}},
        {"调台", "播电台+下课", [](Wired& f) { f.w.window.ui.选台->click(); }, {station_two}},
        {"放音乐", "播电台+下课", [](Wired& f) { f.w.window.ui.action_play_music->trigger(); },
         {track}},
        {"点歌", "播电台+下课", [](Wired& f) { f.w.window.ui.action_request_song->trigger(); },
         {chosen_song}},
        {"remote 3", "播电台+下课", [](Wired& f) { f.remote("3"); }, {anthem}},
        {"remote 4", "播电台+下课", [](Wired& f) { f.remote("4"); }, {}},
        {"remote 5", "播电台+下课", [](Wired& f) { f.remote("5"); }, {track}},
        {"remote 15", "上课铃+下课", [](Wired& f) { f.remote("15"); }, {station_one}},
        {"remote 16", "播电台+下课", [](Wired& f) { f.remote("16"); }, {station_two}},
        // The other starts and stops of the main window and of remote commands.
        {"下一首", "放音乐+下课", [](Wired& f) { f.w.window.ui.下一首按钮->click(); }, {track}},
        {"上一首", "放音乐+下课", [](Wired& f) { f.w.window.ui.上一首按钮->click(); }, {track}},
        {"a double-click in the music-list window", "播电台+下课", double_click_track, {track}},
        {"remote 2", "播电台+下课", [](Wired& f) { f.remote("2"); }, {}},
        {"remote 13", "播电台+下课", [](Wired& f) { f.remote("13"); }, {track}},
        {"remote 14", "播电台+下课", [](Wired& f) { f.remote("14"); }, {track}},
        {"remote 警报", "播电台+下课", [](Wired& f) { f.remote(text::to_gbk("警报")); },
         {"铃声/警报.wma"}},
        {"remote bell", "播电台+下课", [](Wired& f) { f.remote(text::to_gbk("上课铃")); },
         {"铃声/上课铃.mp3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Wired f;
        set_timetable(f.w.window, {{"09:00:00", c.entry}});
        f.w.state.selected_grid_row = 1;
        f.w.window.ui.异形框2->click();
        f.w.scheduler.advance(5000);
        const qsizetype before = f.player->started.size();
        ASSERT_EQ(before, 1);

        c.act(f);
        f.w.scheduler.advance(600'000);
        QStringList started = f.player->started.mid(before);
        for (QString& url : started)
            if (url.startsWith(f.w.base.path())) url = url.mid(f.w.base.path().size() + 1);
        EXPECT_EQ(started, c.started);
    }
}

// A rung entry is no audition: the user's stop during its first part leaves
// its second part and its switch-off to come.
TEST(AuditionGivesWay, ARungEntryGoesOnAfterAStop) {
    Wired f;
    f.w.state.timetable_running = 1;
    set_timetable(f.w.window, {{"08:00:05", "播电台+下课"}});
    f.w.window.时钟1->start();
    f.w.scheduler.advance(10'000);
    ASSERT_EQ(f.player->started, QStringList{station_one});

    f.w.window.ui.停止按钮->click();
    f.w.scheduler.advance(60'000);
    EXPECT_EQ(f.player->started, (QStringList{station_one, f.w.base.file("铃声/下课.mp3")}));
}
