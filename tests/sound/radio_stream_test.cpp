// The radio on the real player: an endless MP3 stream served from 127.0.0.1.
#include "sound/radio.h"

#include "sound/media_player_setup.h"
#include "sound/playback_session.h"
#include "support/media_files.h"
#include "support/mpv_test_options.h"
#include "support/temp_dir.h"
#include "support/test_window.h"
#include "support/wait_for.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Sends one MP3 over and over to every listener, as a radio server sends its
// stream: no length, no end. Notes the path each listener asked for.
class EndlessStream {
public:
    explicit EndlessStream(QByteArray mp3) : mp3_(std::move(mp3)) {
        // Port 0 lets the system choose a free port; url() reads it back through serverPort(), so
        // the stations' URLs are only known after this call.
        server_.listen(QHostAddress::LocalHost, 0);
        // One newConnection signal can stand for several waiting sockets, so the loop drains them
        // all.
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
    }

    QString url(const QString& path) const {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()) + path;
    }
    QStringList paths;
    int copies_sent = 0;

private:
    void serve(QTcpSocket* socket) {
        // The buffer is shared so that every readyRead call for this socket adds to the same
        // request; the lambda holding it goes when the socket is deleted.
        auto request = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            // Once the blank line that ends the headers has arrived, later bytes are ignored, so
            // the answer and the first copy go out only once per connection.
            if (request->contains("\r\n\r\n")) return;
            *request += socket->readAll();
            if (!request->contains("\r\n\r\n")) return;
            // A request line such as "GET /campus HTTP/1.0" splits on blanks into method, path and
            // version; value(1) gives an empty path if the line has no blank.
            paths << QString::fromLatin1(request->split(' ').value(1));
            socket->write("HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n");
            send_copy(socket);
        });
        // Topped up whenever the listener has taken most of what was sent.
        QObject::connect(socket, &QTcpSocket::bytesWritten, socket, [this, socket] {
            // A new copy goes out only when less than one copy is still queued, so the queue stays
            // below two copies while the stream never runs dry.
            if (socket->bytesToWrite() < mp3_.size()) send_copy(socket);
        });
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
    void send_copy(QTcpSocket* socket) {
        socket->write(mp3_);
        ++copies_sent;
    }

    QTcpServer server_;
    QByteArray mp3_;
};

TEST(RadioStream, TheStationsPlayAnEndlessStreamWithTheirNames) {
    warm_up_mpv();
    TempDir dir;
    ASSERT_TRUE(write_wav(dir.file(QStringLiteral("tone.wav")), 0.5));
    if (!make_mp3(dir.file(QStringLiteral("tone.wav")), dir.file(QStringLiteral("tone.mp3"))))
        GTEST_SKIP() << "no MP3 encoder";
    EndlessStream stream(dir.read(QStringLiteral("tone.mp3")));

    RealTimeWindow w;
    MainWindow& window = w.window;
    ProgramState& state = w.state;
    install_media_player(window, mpv_test_options());
    PlaybackSession playback{window};
    for (const QString name : {"校园台", "音乐台"}) state.station_names.append(name);
    for (const QString path : {"/campus", "/music"}) state.station_urls.append(stream.url(path));
    state.timetable_station = 1;
    state.station_cursor = 1;
    MediaPlayer& player = *window.player();

    play_timetable_station(playback);
    EXPECT_EQ(window.ui.当前歌曲->text(), QStringLiteral("校园台-播电台"));
    // It plays on past the length of the file the stream is made of.
    ASSERT_TRUE(wait_for([&] { return player.current_position() > 1.2; }, 10000));
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::playing);
    // One copy goes with the headers, so at least two more must have been topped up by the time
    // the player is past 1.2 seconds.
    EXPECT_GE(stream.copies_sent, 3);
    EXPECT_EQ(stream.paths.value(0), QStringLiteral("/campus"));
    EXPECT_FALSE(window.时钟3->isActive());
    EXPECT_TRUE(window.ui.选台->isEnabled());

    // With the cursor on 1, the next station is 2, so the player opens a new connection for
    // "/music".
    next_station(playback);
    EXPECT_EQ(window.ui.当前歌曲->text(), QStringLiteral("音乐台-播电台"));
    ASSERT_TRUE(wait_for([&] { return stream.paths.contains(QStringLiteral("/music")); }));
    EXPECT_TRUE(wait_for([&] {
        return player.play_state() == MediaPlayer::PlayState::playing &&
               player.current_position() > 0.2;
    }));
}

}  // namespace
