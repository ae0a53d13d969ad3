/*
 * Drives MpvMediaPlayer against a real mpv core, using local sound files, a loopback web server
 * and a named pipe as sound output, and checks play states, status texts, positions, lengths and
 * signals. HttpServer answers every request with one fixed body, closed_port yields a loopback
 * port nobody listens on, and SoundPipe holds mpv's core at the sound output until the test
 * releases it. The MpvPlayer fixture gives each test a fresh temporary folder and a player built
 * from mpv_test_options. Because mpv works beside the test's thread, the checks poll with
 * wait_for, and QSignalSpy records the tickets carried by start_failed, medium_ended and
 * state_changed so they can be compared with those that start() returns.
 */
#include "platform/mpv_media_player.h"
#include "support/media_files.h"
#include "support/mpv_test_options.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

#include <QFile>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <mpv/client.h>
#include <qcorotask.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Serves one body over HTTP/1.0 to every request, as a radio server would.
class HttpServer {
public:
    // Listening on port 0 lets the system pick a free loopback port, which url() reads back; every
    // connection gets the same body.
    explicit HttpServer(QByteArray body) : body_(std::move(body)) {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    request_ += socket->readAll();
                    // A request can arrive in several pieces, so nothing is answered until the
                    // blank line ending the header has been collected.
                    if (!request_.contains("\r\n\r\n")) return;
                    request_.clear();
                    socket->write(
                        "HTTP/1.0 200 OK\r\nContent-Type: audio/x-wav\r\nContent-Length: " +
                        QByteArray::number(body_.size()) + "\r\n\r\n" + body_);
                    // HTTP/1.0 with a Content-Length and a closed connection tells the client
                    // exactly where the stream ends, so the player sees the medium end.
                    socket->disconnectFromHost();
                });
                // Each socket frees itself once the client has gone.
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1/").arg(server_.serverPort()) +
               QString::fromLatin1(path);
    }

private:
    QTcpServer server_;
    QByteArray body_;
    QByteArray request_;
};

// A port on 127.0.0.1 where nothing listens.
quint16 closed_port() {
    // Asks the system for a free port, notes it and closes at once, so a later connect to it is
    // refused rather than answered.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

bool plays(const MpvMediaPlayer& player) {
    return player.play_state() == MediaPlayer::PlayState::playing;
}

// Blocks the test until the player's asynchronous answer comes, running events meanwhile; an empty
// string means no length could be read.
QString duration_of(MediaPlayer& player, const QString& address) {
    return QCoro::waitFor(player.duration_of(address));
}

// A named pipe that mpv's pcm sound output writes to. mpv's core opens it when a
// medium's sound starts, just after the medium is open, and waits there, holding
// the core, until the pipe is opened for reading: by open(), or by the deadline,
// so that a test of a player that waits on the core ends rather than hangs.
class SoundPipe {
public:
    // The reader thread starts even when mkfifo fails, so the destructor always has a thread to
    // join; made() reports the failure.
    explicit SoundPipe(QString path) : path_(std::move(path)) {
        ok_ = mkfifo(QFile::encodeName(path_).constData(), 0600) == 0;
        reader_ = std::thread([this] { read_until_closed(); });
    }
    // open() first wakes the reader if it still waits, then finished_ ends its read loop; without
    // both, join would wait for the 20 s deadline or forever.
    ~SoundPipe() {
        open();
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        reader_.join();
    }
    bool made() const { return ok_; }
    QByteArray path() const { return QFile::encodeName(path_); }
    void open() {
        std::lock_guard lock(mutex_);
        open_now_ = true;
        asked_.notify_all();
    }
    // Whether the pipe was opened only because nobody opened it in time.
    bool opened_at_deadline() const { return opened_at_deadline_; }

private:
    // Opening a FIFO for reading is what lets mpv's blocked open for writing go on, so the open
    // waits until open() asks or 20 s pass, whichever comes first; a timeout is recorded.
    void read_until_closed() {
        {
            std::unique_lock lock(mutex_);
            if (!asked_.wait_for(lock, std::chrono::seconds(20), [this] { return open_now_; }))
                opened_at_deadline_ = true;
        }
        if (!ok_) return;
        // O_NONBLOCK keeps this open from blocking when no writer is there yet.
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return;
        char sink[4096];
        for (;;) {
            pollfd ready{fd, POLLIN, 0};
            ::poll(&ready, 1, 50);
            // Drains everything mpv has written so its writes never fill the pipe; read gives 0
            // with no writer or -1 when empty, and either ends the drain.
            while (::read(fd, sink, sizeof sink) > 0) {
            }
            std::lock_guard lock(mutex_);
            // finished_ is read under the same mutex the destructor sets it under, so the loop
            // ends within about one poll after destruction begins.
            if (finished_) break;
        }
        ::close(fd);
    }

    QString path_;
    bool ok_ = false;
    std::mutex mutex_;
    std::condition_variable asked_;
    bool open_now_ = false;
    bool finished_ = false;
    // Atomic because the test thread reads it without the mutex.
    std::atomic<bool> opened_at_deadline_{false};
    std::thread reader_;
};

class MpvPlayer : public ::testing::Test {
protected:
    TempDir dir;
    // A fresh player and folder for every test, so no state carries over between tests.
    MpvMediaPlayer player{mpv_test_options()};

    // Writes a WAV of the given length; EXPECT rather than ASSERT lets the test go on and fail at
    // a later, clearer check.
    QString wav(const char* name, double seconds) {
        const QString path = dir.file(QString::fromLatin1(name));
        EXPECT_TRUE(write_wav(path, seconds));
        return path;
    }
};

TEST_F(MpvPlayer, NothingSetIsUndefinedAndPlayDoesNothing) {
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::undefined);
    // Without a URL, play() has nothing to start, so the state stays undefined.
    player.play();
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::undefined);
    EXPECT_FALSE(player.has_current_media());
    EXPECT_EQ(player.current_position_string(), QStringLiteral("00:00"));
}

TEST_F(MpvPlayer, SettingTheUrlStartsNothing) {
    player.set_url(wav("a.wav", 0.5));
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::ready);
    EXPECT_EQ(player.status(), QStringLiteral("准备就绪"));
    // Still not playing after 200 ms shows that set_url only prepares the medium.
    EXPECT_FALSE(wait_for([&] { return plays(player); }, 200));
}

// Each format plays, reports its length, moves on and ends as "已停止".
TEST_F(MpvPlayer, FilesPlayWithTheirLengthToTheEnd) {
    const QString source = wav("tone.wav", 0.8);
    struct Case {
        const char* name;
        bool (*make)(const QString&, const QString&);
    };
    // The WAV case has no converter and plays the source itself, since its name matches; the MP3
    // and WMA are made from that same 0.8 s tone.
    const Case cases[] = {{"tone.wav", nullptr}, {"tone.mp3", make_mp3}, {"tone.wma", make_wma}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file(QString::fromLatin1(c.name));
        // A missing encoder skips that format instead of failing the test.
        if (c.make && !c.make(source, path)) {
            std::printf("skipping %s: no encoder\n", c.name);
            continue;
        }
        const double probed = duration_of(player, path).toDouble();
        // The 0.15 s margin allows for the padding that encoders add to compressed formats.
        EXPECT_NEAR(probed, 0.8, 0.15);

        QSignalSpy ended(&player, &MediaPlayer::medium_ended);
        const quint64 ticket = player.start(path);
        ASSERT_TRUE(wait_for([&] { return player.has_current_media(); }));
        EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::playing);
        EXPECT_EQ(player.status(), QStringLiteral("正在播放"));
        // The length shown while playing must agree with the separate probe to within 10 ms.
        EXPECT_NEAR(player.current_media_duration().toDouble(), probed, 0.01);
        ASSERT_TRUE(wait_for([&] { return player.current_position() > 0.1; }));

        ASSERT_TRUE(wait_for([&] { return ended.size() == 1; }));
        // medium_ended carries the ticket of the start whose medium it ends.
        EXPECT_EQ(ended.first().first().value<quint64>(), ticket);
        EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::stopped);
        EXPECT_EQ(player.status(), QStringLiteral("已停止"));
        // At the end the position is reset to 0 and the medium released.
        EXPECT_EQ(player.current_position(), 0);
        EXPECT_FALSE(player.has_current_media());
    }
}

TEST_F(MpvPlayer, PauseHoldsThePositionAndPlayResumes) {
    player.set_url(wav("a.wav", 1.5));
    player.play();
    ASSERT_TRUE(wait_for([&] { return player.current_position() > 0.2; }));
    player.pause();
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::paused);
    EXPECT_EQ(player.status(), QStringLiteral("已暂停"));
    // The position mpv reported last, once the pause has reached it, stays.
    ASSERT_TRUE(wait_for([&] {
        int paused = 0;
        // pause() returns before mpv has paused, so this asks mpv itself for its pause flag until
        // it is set.
        mpv_get_property(player.handle().get(), "pause", MPV_FORMAT_FLAG, &paused);
        return paused == 1;
    }));
    double held = -1;
    // Samples the position every 150 ms until two samples lie within 0.01 s, for at most 20
    // rounds; held starts at -1 so the first round always runs. E.g. 0.412 then 0.414 ends the
    // loop with held 0.414.
    for (int i = 0; i < 20 && std::abs(player.current_position() - held) > 0.01; ++i) {
        held = player.current_position();
        wait_for([] { return false; }, 150);
    }
    // 200 ms more: a player still playing would now be some 0.2 s further on.
    wait_for([] { return false; }, 200);
    // mpv may still correct its last report by a few milliseconds on a slow
    // machine; playing on would have moved it by some 0.2 s.
    EXPECT_NEAR(player.current_position(), held, 0.05);

    player.play();
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::playing);
    // Resuming from held must move the position on by more than 0.1 s.
    EXPECT_TRUE(wait_for([&] { return player.current_position() > held + 0.1; }));
}

TEST_F(MpvPlayer, StopEndsTheMediumAndPlayStartsItAgain) {
    player.set_url(wav("a.wav", 1.5));
    player.play();
    ASSERT_TRUE(wait_for([&] { return player.current_position() > 0.2; }));
    player.stop();
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::stopped);
    EXPECT_EQ(player.status(), QStringLiteral("已停止"));
    EXPECT_EQ(player.current_position(), 0);
    wait_for([] { return false; }, 100);  // a late event of the stopped medium changes nothing
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::stopped);

    player.play();
    EXPECT_TRUE(wait_for([&] { return plays(player); }));
    // The position was past 0.2 s before the stop, yet after play() it is under 0.5 s: the medium
    // starts again from its beginning.
    EXPECT_LT(player.current_position(), 0.5);
}

TEST_F(MpvPlayer, CloseFreesTheMediumButKeepsTheUrl) {
    const QString path = wav("a.wav", 1.5);
    player.set_url(path);
    player.play();
    ASSERT_TRUE(wait_for([&] { return plays(player); }));
    player.close();
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::ready);
    EXPECT_EQ(player.status(), QStringLiteral("准备就绪"));
    EXPECT_FALSE(player.has_current_media());
    // Close releases the medium while the URL stays, so play() can open it again.
    EXPECT_EQ(player.url(), path);
    player.play();
    EXPECT_TRUE(wait_for([&] { return plays(player); }));
}

TEST_F(MpvPlayer, SeekMovesThePosition) {
    player.set_url(wav("a.wav", 1.8));
    player.play();
    ASSERT_TRUE(wait_for([&] { return player.has_current_media(); }));
    // Seeks to 1.0 s of a 1.8 s file; the position string shows minutes and whole seconds.
    player.set_current_position(1.0);
    EXPECT_TRUE(wait_for([&] { return player.current_position() >= 1.0; }));
    EXPECT_EQ(player.current_position_string(), QStringLiteral("00:01"));
}

// A medium that cannot start: the player is ready, not playing, and has no medium.
TEST_F(MpvPlayer, MediaThatCannotStartAreReady) {
    // Four addresses that cannot start: a missing file, a Windows-style path, a file of 4000 'x'
    // bytes with no sound in it, and a URL on a port where nothing listens.
    dir.write(QStringLiteral("noise.mp3"), QByteArray(4000, 'x'));
    const QString addresses[] = {
        dir.file(QStringLiteral("missing.mp3")),
        QStringLiteral("C:\\音乐\\a.mp3"),
        dir.file(QStringLiteral("noise.mp3")),
        QStringLiteral("http://127.0.0.1:%1/radio.mp3").arg(closed_port()),
    };
    for (const QString& address : addresses) {
        SCOPED_TRACE(address.toStdString());
        QSignalSpy failed(&player, &MediaPlayer::start_failed);
        const quint64 ticket = player.start(address);
        // Each failed start is told once through start_failed with that start's ticket.
        ASSERT_TRUE(wait_for([&] { return failed.size() == 1; }));
        EXPECT_EQ(failed.first().first().value<quint64>(), ticket);
        EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::ready);
        EXPECT_EQ(player.status(), QStringLiteral("准备就绪"));
        EXPECT_FALSE(player.has_current_media());
        EXPECT_EQ(player.current_media_duration(), QString());
        // Probing the same address for its length gives an empty string, too.
        EXPECT_EQ(duration_of(player, address), QString());
    }
}

TEST_F(MpvPlayer, AStreamFromAWebServerPlaysToItsEnd) {
    // A 0.6 s WAV, served whole to each request and ended by closing the connection.
    HttpServer server(wav_bytes(0.6));
    player.set_url(server.url("radio"));
    player.play();
    QSignalSpy ended(&player, &MediaPlayer::medium_ended);
    ASSERT_TRUE(wait_for([&] { return plays(player); }));
    // The stream ends by itself once the server closes, and the player then stops.
    EXPECT_TRUE(wait_for([&] { return ended.size() == 1; }));
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::stopped);
}

// The error of a medium that was replaced before it failed must not stop its successor.
TEST_F(MpvPlayer, ALaterStartIsNotTouchedByTheEndOfAnEarlierOne) {
    const QString good = wav("good.wav", 1.0);
    QSignalSpy failed(&player, &MediaPlayer::start_failed);
    // The first start fails on a missing file, but the second start comes before that failure is
    // handled.
    player.start(dir.file(QStringLiteral("missing.mp3")));
    player.start(good);
    ASSERT_TRUE(wait_for([&] { return plays(player); }));
    wait_for([] { return false; }, 100);
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::playing);
    EXPECT_EQ(player.url(), good);
    // No start_failed at all: the earlier start's failure is dropped, not reported under the later
    // one.
    EXPECT_TRUE(failed.isEmpty());
}

// Each change of the play state is told once, with the ticket of the medium it
// belongs to; a new URL, a start, a stop and a close each begin a new ticket.
TEST_F(MpvPlayer, StateChangesCarryTheTicketOfTheirMedium) {
    QSignalSpy changes(&player, &MediaPlayer::state_changed);
    // Turns the spy's recordings into pairs of ticket and state so they can be compared in one
    // check.
    const auto seen = [&changes] {
        QList<std::pair<quint64, MediaPlayer::PlayState>> list;
        for (const QList<QVariant>& change : changes)
            list.append({change[0].value<quint64>(), change[1].value<MediaPlayer::PlayState>()});
        return list;
    };
    using State = MediaPlayer::PlayState;
    player.set_url(wav("a.wav", 1.5));
    const quint64 url_ticket = player.ticket();
    player.play();
    const quint64 started = player.ticket();
    // play() begins a new ticket, larger than the one set_url began.
    EXPECT_GT(started, url_ticket);
    ASSERT_TRUE(wait_for([&] { return plays(player); }));
    player.pause();
    player.play();
    // Pause and resume keep the ticket of the running medium.
    EXPECT_EQ(player.ticket(), started);
    player.stop();
    const quint64 stopped = player.ticket();
    player.close();
    EXPECT_GT(player.ticket(), stopped);
    EXPECT_GT(stopped, started);
    const QList<std::pair<quint64, State>> expected{
        {url_ticket, State::ready},  {started, State::transitioning}, {started, State::playing},
        {started, State::paused},    {started, State::playing},       {stopped, State::stopped},
        {player.ticket(), State::ready}};
    // Exact equality also proves that no state is told twice and none is missed.
    EXPECT_EQ(seen(), expected);
}

TEST_F(MpvPlayer, SettingANewUrlStopsTheOldMediumWithoutStartingTheNew) {
    player.set_url(wav("a.wav", 1.5));
    player.play();
    ASSERT_TRUE(wait_for([&] { return plays(player); }));
    player.set_url(wav("b.wav", 1.5));
    // The new URL ends the old medium at once and leaves the player ready without playing.
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::ready);
    EXPECT_FALSE(player.has_current_media());
    EXPECT_FALSE(wait_for([&] { return plays(player); }, 150));
}

TEST_F(MpvPlayer, VolumeAndMuteReachMpv) {
    player.set_volume(35);
    player.set_mute(true);
    double volume = 0;
    int mute = 0;
    // Volume and mute may reach mpv after the calls return, so mpv's own properties are polled
    // until they match.
    EXPECT_TRUE(wait_for([&] {
        mpv_get_property(player.handle().get(), "volume", MPV_FORMAT_DOUBLE, &volume);
        mpv_get_property(player.handle().get(), "mute", MPV_FORMAT_FLAG, &mute);
        return volume == 35 && mute == 1;
    }));
    player.set_mute(false);
    EXPECT_TRUE(wait_for([&] {
        mpv_get_property(player.handle().get(), "mute", MPV_FORMAT_FLAG, &mute);
        return mute == 0;
    }));
}

TEST_F(MpvPlayer, DurationOfDoesNotDisturbWhatPlays) {
    const QString playing = wav("a.wav", 1.5);
    const QString other = wav("b.wav", 0.5);
    player.set_url(playing);
    player.play();
    ASSERT_TRUE(wait_for([&] { return plays(player); }));
    // Probing another file's length while one plays must leave the URL, the state and the current
    // length alone.
    EXPECT_NEAR(duration_of(player, other).toDouble(), 0.5, 0.05);
    EXPECT_EQ(player.url(), playing);
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::playing);
    EXPECT_NEAR(player.current_media_duration().toDouble(), 1.5, 0.05);
}

// The length of another file is read beside the caller: the call returns before
// the answer, which comes on the caller's thread.
TEST_F(MpvPlayer, DurationOfAnswersAfterTheCallReturns) {
    QCoro::Task<QString> answer = player.duration_of(wav("a.wav", 0.5));
    // Still pending right after the call, so the probe did not finish on the caller's thread
    // before returning.
    EXPECT_FALSE(answer.isReady());
    EXPECT_NEAR(QCoro::waitFor(answer).toDouble(), 0.5, 0.05);
}

TEST_F(MpvPlayer, ACoreStartedBesidePlaysItsFirstMedium) {
    player.start_core_beside();
    QSignalSpy ended(&player, &MediaPlayer::medium_ended);
    const quint64 ticket = player.start(wav("a.wav", 0.4));
    ASSERT_TRUE(wait_for([&] { return player.has_current_media(); }));
    EXPECT_NEAR(player.current_media_duration().toDouble(), 0.4, 0.05);
    ASSERT_TRUE(wait_for([&] { return ended.size() == 1; }));
    // After start_core_beside, the first medium still ends with its own ticket in medium_ended.
    EXPECT_EQ(ended.first().first().value<quint64>(), ticket);
}

TEST(MpvPlayerBesideABusyCore, NoCallWaitsForTheCore) {
    TempDir dir;
    const QString path = dir.file(QStringLiteral("a.wav"));
    ASSERT_TRUE(write_wav(path, 0.5));
    SoundPipe pipe(dir.file(QStringLiteral("sound.pcm")));
    ASSERT_TRUE(pipe.made());
    // Sound goes to the pipe through mpv's pcm output instead of the usual test options, so mpv's
    // core stops at opening the pipe.
    MpvMediaPlayer player{{{"ao", "pcm"}, {"ao-pcm-file", pipe.path()}}};
    QSignalSpy ended(&player, &MediaPlayer::medium_ended);
    const quint64 ticket = player.start(path);
    // The medium opens before the core reaches the sound output; 15 s allows for a slow machine.
    ASSERT_TRUE(wait_for([&] { return player.has_current_media(); }, 15000));

    // The core now opens the sound output and waits there: whatever is asked of
    // the player meanwhile is answered without it.
    const auto ask_everything = [&] {
        EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::playing);
        EXPECT_EQ(player.status(), QStringLiteral("正在播放"));
        EXPECT_LT(player.current_position(), 0.5);
        EXPECT_EQ(player.current_position_string(), QStringLiteral("00:00"));
        EXPECT_NEAR(player.current_media_duration().toDouble(), 0.5, 0.05);
        player.set_volume(80);
        player.set_mute(false);
    };
    // Ten rounds 30 ms apart ask the player everything for about 300 ms while the core is held.
    for (int i = 0; i < 10; ++i) {
        ask_everything();
        wait_for([] { return false; }, 30);
    }
    // Had the pipe opened at its 20 s deadline, the calls above would have waited on the core;
    // false shows they were answered while it was held.
    EXPECT_FALSE(pipe.opened_at_deadline());

    // Releases the core, which then plays the medium to its end.
    pipe.open();
    ASSERT_TRUE(wait_for([&] { return ended.size() == 1; }, 15000));
    EXPECT_EQ(ended.first().first().value<quint64>(), ticket);
    EXPECT_EQ(player.play_state(), MediaPlayer::PlayState::stopped);
}

}  // namespace
