#include "net/remote_control.h"
#include "net/remote_servers.h"
#include "net/remote_message.h"

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/remote_password.h"
#include "platform/connection_limits.h"
#include "platform/descriptor_limit.h"
#include "platform/power.h"
#include "platform/second_ticker.h"
#include "platform/speech_engine.h"
#include "platform/text.h"
#include "sound/music_list_file.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"
#include "support/media_files.h"
#include "support/recording_port.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace Qt::StringLiterals;

class RecordingSpeech final : public SpeechEngine {
public:
    void speak(const QString& text) override { spoken.append(text); }
    void speak_repeatedly(const QString& text, int times, std::function<void()>) override {
        for (int i = 0; i < times; ++i) spoken.append(text);
    }
    void speak_to_file(const QString&, const QString&, std::function<void(SpeechFile)>) override {}
    void stop() override { spoken.append(u"<stop>"_s); }
    void reset() override {}
    QStringList spoken;
};

class RecordingPower final : public Power {
public:
    explicit RecordingPower(QStringList& log) : log_(log) {}
    void power_off() override { log_.append(u"power off"_s); }
    void reboot() override { log_.append(u"reboot"_s); }

private:
    QStringList& log_;
};

QByteArray gbk(const QString& text) { return text::to_gbk(text); }

QString endpoint(const QHostAddress& address, quint16 port) {
    return host_of_peer(address).toString() + u' ' + QString::number(port);
}

// A main window with a scripted player, a relay port that notes its codes, a
// speech engine that notes its texts, and the five servers on free ports.
class Remote : public ::testing::Test {
protected:
    Remote() {
        auto owned_player = std::make_unique<ScriptedMediaPlayer>();
        player = owned_player.get();
        w.window.set_player(std::move(owned_player));
        w.window.set_port(std::make_unique<RecordingPort>([this](const QString& code) { log.append(code); }));
        auto owned_speech = std::make_unique<RecordingSpeech>();
        speech = owned_speech.get();
        w.state.speech_engine = std::move(owned_speech);
        w.services.power = std::make_unique<RecordingPower>(log);
        w.state.relay_on_code = u"42"_s;
        w.state.relay_off_code = u"41"_s;
        w.state.relay_query_code = u"43"_s;
        w.window.set_remote_password(remote_password_to_store(password, {}));
        set_bells({u"上课铃"_s, u"下课铃"_s});
        // The servers' signals come on their own thread: what they tell is noted
        // under a lock, and the sockets are only touched on that thread.
        remote.on_servers_thread([this](RemoteServers& on_thread) {
            servers = &on_thread;
            for (ChunkServer* server : {&on_thread.服务器1, &on_thread.替换文件, &on_thread.处理,
                                        &on_thread.服务器2, &on_thread.服务器3}) {
                QObject::connect(server, &ChunkServer::client_connected, [this](QTcpSocket* client) {
                    const std::lock_guard lock(seen_mutex);
                    const QString from = endpoint(client->peerAddress(), client->peerPort());
                    served[from] = client;
                    ever_served.insert(from);
                    handled[client] = 0;
                    flushed[client] = 0;
                    QObject::connect(client, &QTcpSocket::bytesWritten, [this, client](qint64 bytes) {
                        const std::lock_guard lock(seen_mutex);
                        flushed[client] += bytes;
                    });
                });
                // Connected after the servers' own handlers, so it sees what they have done.
                QObject::connect(server, &ChunkServer::chunk_received,
                                 [this, server](QTcpSocket* client, const QByteArray& chunk) {
                                     const std::lock_guard lock(seen_mutex);
                                     ++handled[client];
                                     received_bytes[server] += chunk.size();
                                 });
                QObject::connect(server, &ChunkServer::client_closed, [this](QTcpSocket* client) {
                    const std::lock_guard lock(seen_mutex);
                    served.removeIf([client](auto entry) { return entry.value() == client; });
                });
            }
        });
    }

    // Simulated time passes on both threads; what the servers hand over by
    // then is carried out.
    void advance(qint64 ms) {
        w.scheduler.advance(ms);
        remote.on_servers_thread([&](RemoteServers&) { w.network_scheduler.advance(ms); });
        QCoreApplication::processEvents();
    }

    quint16 port_of(ChunkServer& server) {
        quint16 port = 0;
        remote.on_servers_thread([&](RemoteServers&) { port = server.port(); });
        return port;
    }

    bool host_confirmed(const QHostAddress& host) {
        bool confirmed = false;
        remote.on_servers_thread([&](RemoteServers& on_thread) { confirmed = on_thread.host_confirmed(host); });
        return confirmed;
    }

    // What the servers' signals have told so far.
    qsizetype served_count() {
        const std::lock_guard lock(seen_mutex);
        return served.size();
    }
    bool still_served(QTcpSocket* end) {
        const std::lock_guard lock(seen_mutex);
        return served.values().contains(end);
    }
    int handled_of(QTcpSocket* end) {
        const std::lock_guard lock(seen_mutex);
        return handled[end];
    }
    qint64 received_of(ChunkServer& server) {
        const std::lock_guard lock(seen_mutex);
        return received_bytes[&server];
    }

    void set_bells(const QStringList& names) {
        QDir(w.base.path()).mkpath(u"铃声"_s);
        for (const QString& name : names) w.base.write(u"铃声/"_s + name + u".mp3"_s, "mp3");
        load_bell_names(w.state);
        compose_bell_name_listing(w.state);
    }

    // A connection to one of the servers, from 127.0.0.1 or another local address.
    class Client {
    public:
        Client(Remote& remote, ChunkServer& server, const QHostAddress& from = QHostAddress::LocalHost)
            : remote_(remote), server_(server) {
            socket_.bind(from);
            socket_.connectToHost(QHostAddress::LocalHost, remote.port_of(server));
            EXPECT_TRUE(socket_.waitForConnected(5000));
        }

        // The server's end of the connection; null once the server has closed it.
        // The system hands a connection to the server once it has sent something,
        // or about a second after it came: until then this waits.
        QTcpSocket* served() const {
            const QString from = endpoint(socket_.localAddress(), socket_.localPort());
            if (!handed_over_) {
                handed_over_ = wait_for([&] {
                    const std::lock_guard lock(remote_.seen_mutex);
                    return remote_.ever_served.contains(from);
                });
            }
            const std::lock_guard lock(remote_.seen_mutex);
            return remote_.served.value(from);
        }

        // Sends one chunk and waits until the server has taken it (a password
        // check may still be running).
        void send(const QByteArray& bytes) {
            write(bytes);
            EXPECT_TRUE(wait_for([&] {
                QTcpSocket* end = served();
                return end && remote_.handled_of(end) >= sent_;
            }));
            // What the server handed over by then is carried out from this thread's event loop.
            QCoreApplication::processEvents();
        }

        // Sends one chunk without waiting: the server may hold it unread.
        void write(const QByteArray& bytes) {
            ++sent_;
            socket_.write(bytes);
            socket_.flush();
        }

        // What the server has answered since the last reply, once it has done
        // with every message sent and sent all it has to send.
        QByteArray reply(int limit_ms = 5000) {
            QTcpSocket* end = served();
            qint64 expected = 0;
            EXPECT_TRUE(wait_for([&] { return remote_.settled(server_, end, sent_, expected); },
                                 limit_ms));
            EXPECT_TRUE(wait_for([&] {
                received_ += socket_.readAll();
                return received_.size() >= expected;
            }));
            const QByteArray reply = received_.mid(taken_);
            taken_ = received_.size();
            return reply;
        }

        // What the command server answers to one message.
        QByteArray ask(const QByteArray& message) {
            send(message);
            return reply();
        }

        // The password check answered "yes".
        void confirm() { EXPECT_EQ(ask(gbk(u"10+"_s + remote_.password)), "yes"); }

        // Whether the server holds this connection's messages behind a check.
        bool waiting() {
            QTcpSocket* end = served();
            bool paused = false;
            remote_.remote.on_servers_thread([&](RemoteServers&) {
                paused = remote_.still_served(end) && server_.paused(end);
            });
            return end && paused;
        }

        void close() {
            socket_.disconnectFromHost();
            EXPECT_TRUE(wait_for([&] { return !remote_.host_confirmed(QHostAddress::LocalHost); }));
        }

        // The connection as the client sees it, after the events so far.
        bool open() {
            QCoreApplication::processEvents();
            return socket_.state() == QAbstractSocket::ConnectedState;
        }

        QTcpSocket& socket() { return socket_; }

    private:
        Remote& remote_;
        ChunkServer& server_;
        QTcpSocket socket_;
        int sent_ = 0;
        mutable bool handed_over_ = false;
        QByteArray received_;
        qsizetype taken_ = 0;
    };

    // Whether the server has done with `sent` chunks of `end` and the GUI
    // thread with what they asked for, and has sent all its replies; then
    // `flushed_bytes` is what it has sent so far. A closed connection is done.
    bool settled(ChunkServer& server, QTcpSocket* end, int sent, qint64& flushed_bytes) {
        bool taken = false;
        remote.on_servers_thread([&](RemoteServers&) {
            taken = !still_served(end) || (handled_of(end) >= sent && !server.paused(end));
        });
        if (!taken) return false;
        // Requests handed over before the chunk was counted are carried out, and
        // their replies are handed back before the next call to the servers.
        QCoreApplication::processEvents();
        bool sent_all = false;
        remote.on_servers_thread([&](RemoteServers&) {
            sent_all = !still_served(end) || end->bytesToWrite() == 0;
            const std::lock_guard lock(seen_mutex);
            flushed_bytes = flushed[end];
        });
        return sent_all;
    }

    const QString password = u"秘密pw"_s;
    // As the program does before it makes the servers, whose total depends on it.
    const long descriptors = raise_descriptor_limit();
    TestWindow w;
    ScriptedMediaPlayer* player;
    RecordingSpeech* speech;
    QStringList log;  // relay codes and power requests
    PlaybackSession playback{w.window};
    WeatherSession weather{w.window};
    // Noted on the servers' thread, so made before the servers and gone after them.
    std::mutex seen_mutex;
    // By the server's end of each connection: the chunks its server has taken,
    // and the bytes it has sent.
    std::map<QTcpSocket*, int> handled;
    std::map<QTcpSocket*, qint64> flushed;
    // The server's end of each connection still open, by the client's address and port.
    QHash<QString, QTcpSocket*> served;
    QSet<QString> ever_served;
    std::map<ChunkServer*, qint64> received_bytes;
    RemoteControl remote{playback, weather, {}};
    RemoteServers* servers = nullptr;  // on their own thread
};

TEST(RemotePorts, TheProgramListensOnThePortsClientsKnow) {
    EXPECT_EQ(fixed_remote_ports(), (RemotePorts{19760, 19761, 19762, 19767, 19768}));
}

struct PasswordCase {
    const char* stored;  // "" for none; a plain value as an older installation left it
    bool hashed;
    const char* message;
    QByteArray reply;
};

class PasswordCheck : public Remote, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(PasswordCheck, AnswersAndConfirmsTheConnection) {
    const PasswordCase& c = GetParam();
    const QString stored = QString::fromUtf8(c.stored);
    w.window.set_remote_password(c.hashed ? remote_password_to_store(stored, {}) : stored);
    Client client(*this, servers->处理);
    EXPECT_EQ(client.ask(gbk(QString::fromUtf8(c.message))), c.reply);
    // A confirmed connection has the status answered.
    EXPECT_EQ(client.ask("11"), c.reply == "yes" ? "0:0" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PasswordCheck,
    ::testing::Values(PasswordCase{"秘密pw", true, "10+秘密pw", "yes"},
                      PasswordCase{"秘密pw", true, "10.7+秘密pw", "yes"},
                      PasswordCase{"秘密pw", true, "10+秘密PW", "no"},
                      PasswordCase{"秘密pw", true, "10+秘密pw ", "no"},
                      PasswordCase{"秘密pw", true, "10+", "no"},
                      PasswordCase{"秘密pw", true, "10", ""},
                      PasswordCase{"秘密pw", true, "10+秘密pw+", ""},
                      PasswordCase{"a+b", true, "10+a+b", ""},  // can never be confirmed
                      PasswordCase{"plain", false, "10+plain", "yes"},
                      PasswordCase{"plain", false, "10+plai", "no"},
                      PasswordCase{"", false, "10+", "no"},
                      PasswordCase{"", false, "10+x", "no"}));

TEST_F(Remote, AnUnconfirmedConnectionThatSendsMoreThanAPasswordMessageIsClosed) {
    w.window.set_remote_password(QString(253, u'p'));  // a plain value: 256 bytes with "10+"
    struct Case {
        const char* name;
        QByteArray message;
        QByteArray reply;
        bool closed;  // unread
    };
    const Case cases[] = {
        {"256 bytes", "10+" + QByteArray(253, 'p'), "yes", false},
        {"257 bytes", "10+" + QByteArray(254, 'p'), "", true},
        {"768 KiB of checks", QByteArray("10+").repeated(1 << 18), "", true},
        {"a long name", gbk(u"铃"_s.repeated(200)), "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Client client(*this, servers->处理);
        if (c.closed) {
            const qint64 read_before = received_of(servers->处理);
            client.write(c.message);
            EXPECT_TRUE(wait_for([&] { return !client.open(); }, 20000));
            // Of a long stream, no more is read than tells it from a password message.
            EXPECT_LE(received_of(servers->处理) - read_before,
                      RemoteMessage::max_password_message_bytes + 1);
        } else {
            EXPECT_EQ(client.ask(c.message), c.reply);
            EXPECT_TRUE(client.open());
        }
    }
    // A confirmed connection may send long messages: none of them is a password check.
    w.window.set_remote_password(remote_password_to_store(password, {}));
    Client confirmed(*this, servers->处理);
    confirmed.confirm();
    EXPECT_EQ(confirmed.ask("10+" + QByteArray(254, 'p')), "");
    EXPECT_EQ(confirmed.ask("11"), "0:0");
}

TEST_F(Remote, AnUnconfirmedConnectionGetsNothingDone) {
    Client stranger(*this, servers->处理);
    for (const QString& message : {u"1"_s, u"2"_s, u"4"_s, u"6"_s, u"11"_s, u"17"_s, u"上课铃"_s,
                                   u"警报"_s, u"天气预报"_s}) {
        EXPECT_EQ(stranger.ask(gbk(message)), "") << message.toStdString();
    }
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(player->calls, QStringList());
    EXPECT_EQ(w.state.amp_held_on, 0);

    // Another connection's "yes" confirms that one only; a later "no" takes nothing back.
    Client client(*this, servers->处理);
    client.confirm();
    EXPECT_EQ(stranger.ask("11"), "");
    EXPECT_EQ(client.ask("10+wrong"), "no");
    EXPECT_EQ(client.ask("11"), "0:0");
}

TEST_F(Remote, AmplifierOnAnswersTheStatusAndOffAnswersNothing) {
    Client client(*this, servers->处理);
    client.confirm();
    w.state.timetable_running = 1;
    for (const char* on : {"1", "1.9", "1abc"}) {
        log.clear();
        w.state.amp_held_on = 0;
        EXPECT_EQ(client.ask(on), "1:1") << on;
        EXPECT_EQ(log, QStringList({u"on"_s, u"query"_s})) << on;
        EXPECT_EQ(w.state.amp_held_on, 1);
    }
    log.clear();
    player->calls.clear();
    EXPECT_EQ(client.ask("2"), "");
    EXPECT_EQ(log, QStringList({u"off"_s, u"query"_s}));
    EXPECT_EQ(w.state.amp_held_on, 0);
    EXPECT_EQ(player->calls, QStringList({u"stop"_s, u"close"_s}));

    log.clear();
    EXPECT_EQ(client.ask("abc"), "");
    EXPECT_EQ(log, QStringList());
}

TEST_F(Remote, CommandsReachTheirOperations) {
    Client client(*this, servers->处理);
    client.confirm();
    w.state.music_list_file = u"list.emp"_s;
    w.base.write(u"list.emp"_s, "00001\r\n/music/a.mp3\r\n/music/b.mp3\r\n");
    load_music_list(w.window);

    EXPECT_EQ(client.ask("5"), "");
    EXPECT_EQ(player->started.value(0), u"/music/a.mp3"_s);
    EXPECT_EQ(client.ask("14"), "");  // '1' and '4' read together: the next track only
    EXPECT_EQ(player->started.value(1), u"/music/b.mp3"_s);
    EXPECT_EQ(client.ask("13"), "");
    EXPECT_EQ(player->started.value(2), u"/music/a.mp3"_s);
    EXPECT_EQ(w.state.amp_held_on, 0);

    EXPECT_EQ(client.ask("9"), "");
    EXPECT_EQ(w.state.timetable_running, 1);
    EXPECT_TRUE(w.window.时钟1->is_active());
    EXPECT_EQ(client.ask("11"), "1:0");
    EXPECT_EQ(client.ask("12"), "");
    EXPECT_EQ(w.state.timetable_running, 0);

    player->calls.clear();
    EXPECT_EQ(client.ask("4"), "");
    EXPECT_EQ(player->calls, QStringList({u"stop"_s, u"close"_s}));

    w.state.station_names.append(u"一台"_s);
    w.state.station_urls.append(u"http://127.0.0.1:1/one"_s);
    w.state.station_names.append(u"二台"_s);
    w.state.station_urls.append(u"http://127.0.0.1:1/two"_s);
    w.state.timetable_station = 1;
    w.state.station_cursor = 1;
    EXPECT_EQ(client.ask("3"), "");
    EXPECT_EQ(player->started.value(3), w.base.path() + u"/升旗音乐.mp3"_s);
    EXPECT_EQ(client.ask("15"), "");
    EXPECT_EQ(player->started.value(4), u"http://127.0.0.1:1/one"_s);
    EXPECT_EQ(client.ask("16"), "");
    EXPECT_EQ(player->started.value(5), u"http://127.0.0.1:1/two"_s);

    EXPECT_EQ(client.ask("7"), "");
    EXPECT_EQ(client.ask("8"), "");
    EXPECT_EQ(log, QStringList({u"power off"_s, u"reboot"_s}));
}

TEST_F(Remote, ListingsAreSentAsGbk) {
    Client client(*this, servers->处理);
    client.confirm();
    EXPECT_EQ(client.ask("6"), gbk(w.state.bell_name_listing));
    EXPECT_TRUE(w.state.bell_name_listing.contains(u"《上课铃》"_s));

    // 700 characters: 699, then characters 699 and 700, a Chinese one at the cut.
    QDir(w.base.file(u"铃声"_s)).removeRecursively();
    QStringList names;
    for (const QString digit : u"一二三四五六七八"_s) names.append(digit + u"铃"_s.repeated(75));
    names.append(u"九"_s + u"铃"_s.repeated(74));
    set_bells(names);
    const QString listed = w.state.bell_names.items().mid(0, names.size() + 1).join(u'*') + u"*警报*"_s;
    ASSERT_EQ(listed.size(), 700);
    ASSERT_GT(listed[698].unicode(), 0x4E00);
    EXPECT_EQ(client.ask("17"), gbk(listed.left(699)) + gbk(listed.mid(698)));
}

TEST_F(Remote, TheAlarmAndBellsPlayWithoutAmplifierOrWait) {
    Client client(*this, servers->处理);
    client.confirm();
    // The connection's own time limit is waiting already.
    const std::size_t waits = w.scheduler.pending();
    const QString alarm = w.base.path() + u"/铃声/警报.wma"_s;
    player->set_duration(alarm, u"12.7"_s);
    EXPECT_EQ(client.ask(gbk(u"警报"_s)), "");
    EXPECT_EQ(player->started, QStringList({alarm}));
    EXPECT_EQ(w.window.ui.当前歌曲->text(), u"警报"_s);
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::bell);
    EXPECT_EQ(w.state.media_length, 12);
    EXPECT_TRUE(w.window.时钟3->isActive());

    const QString bell = w.base.path() + u"/铃声/下课铃.mp3"_s;
    player->set_duration(bell, u"3"_s);
    EXPECT_EQ(client.ask(gbk(u"下课铃"_s)), "");
    EXPECT_EQ(player->started.value(1), bell);
    EXPECT_EQ(w.state.current_media_path, bell);
    EXPECT_EQ(w.window.ui.当前歌曲->text(), u"下课铃"_s);
    EXPECT_EQ(w.state.media_length, 3);
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(w.scheduler.pending(), waits);
}

TEST_F(Remote, TheWeatherWordStartsItsFileThenSpeaksTheForecast) {
    Client client(*this, servers->处理);
    client.confirm();
    w.state.forecast_line = u"今天晴"_s;
    w.state.weather_fetch_date = w.clock.now().date().toString(u"yy-MM-dd"_s);
    player->calls.clear();
    speech->spoken.clear();
    EXPECT_EQ(client.ask(gbk(u"天气预报"_s)), "");
    EXPECT_EQ(player->started, QStringList({w.base.path() + u"/铃声/天气预报.mp3"_s}));
    EXPECT_EQ(player->calls.mid(player->calls.size() - 2), QStringList({u"stop"_s, u"close"_s}));
    EXPECT_EQ(w.state.amp_off_time, w.clock.now().addSecs(25));
    ASSERT_FALSE(speech->spoken.isEmpty());
    EXPECT_TRUE(speech->spoken.last().contains(u"今天晴"_s)) << speech->spoken.last().toStdString();
}

TEST_F(Remote, APasswordCheckIsAlsoLookedUpAsAName) {
    set_bells({u"10+x"_s});
    Client client(*this, servers->处理);
    client.confirm();
    EXPECT_EQ(client.ask("10+x"), "no");
    EXPECT_EQ(player->started, QStringList({w.base.path() + u"/铃声/10+x.mp3"_s}));
}

TEST_F(Remote, DataPortsTakeChunksOnlyFromAConfirmedHost) {
    Client text(*this, servers->服务器2);
    text.send(gbk(u"早上好"_s));
    EXPECT_EQ(w.state.remote_speech_text, QString());

    Client command(*this, servers->处理);
    command.confirm();
    text.send(gbk(u"早上好"_s) + QByteArray("\0tail", 5));
    EXPECT_EQ(w.state.remote_speech_text, u"早上好"_s);

    Client elsewhere(*this, servers->服务器2, QHostAddress(u"127.0.0.2"_s));
    elsewhere.send(gbk(u"晚上好"_s));
    EXPECT_EQ(w.state.remote_speech_text, u"早上好"_s);

    command.close();
    text.send(gbk(u"晚上好"_s));
    EXPECT_EQ(w.state.remote_speech_text, u"早上好"_s);
}

struct RepeatCase {
    const char* count;
    int spoken;
};

class RemoteSpeech : public Remote, public ::testing::WithParamInterface<RepeatCase> {};

TEST_P(RemoteSpeech, SpeaksTheTextAsOftenAsAskedUpToTheLimit) {
    w.services.install.speech_repeat_limit = 4;
    Client command(*this, servers->处理);
    command.confirm();
    Client text(*this, servers->服务器2);
    Client repeat(*this, servers->服务器3);
    text.send(gbk(u"请到操场集合"_s));
    speech->spoken.clear();
    repeat.send(GetParam().count);
    EXPECT_EQ(speech->spoken, QStringList(GetParam().spoken, u"请到操场集合"_s)) << GetParam().count;
}

INSTANTIATE_TEST_SUITE_P(Counts, RemoteSpeech,
                         ::testing::Values(RepeatCase{"3", 3}, RepeatCase{"2.9", 2}, RepeatCase{"4", 4},
                                           RepeatCase{"5", 4}, RepeatCase{"99999999999", 4},
                                           RepeatCase{"0", 0}, RepeatCase{"-3", 0},
                                           RepeatCase{"abc", 0}));

TEST_F(Remote, ASoundPlaysFromMemoryOnlyWhileTheAmplifierIsHeldOnAndOnlyWhole) {
    remote.sound.use_audio_options(
        {{"ao", "null"}, {"audio-buffer", "0.02"}, {"ao-null-buffer", "0.02"}});
    Client command(*this, servers->处理);
    command.confirm();
    Client sound(*this, servers->服务器1);
    const QByteArray wav = wav_bytes(0.3);

    sound.send(wav);
    EXPECT_FALSE(remote.sound.playing());

    EXPECT_EQ(command.ask("1"), "0:1");
    for (const QByteArray& broken : {wav.left(wav.size() / 2), wav + "x", QByteArray("RIFF????WAVEfmt ")}) {
        sound.send(broken);
        EXPECT_FALSE(remote.sound.playing());
    }
    sound.send(wav);
    EXPECT_TRUE(remote.sound.playing());
    // It goes on through a stop of all playback, and ends by itself.
    EXPECT_EQ(command.ask("4"), "");
    EXPECT_TRUE(remote.sound.playing());
    EXPECT_TRUE(wait_for([&] { return !remote.sound.playing(); }));

    // Changing the station stops it.
    w.state.station_urls.append(u"http://127.0.0.1:1/one"_s);
    sound.send(wav);
    EXPECT_TRUE(remote.sound.playing());
    EXPECT_EQ(command.ask("16"), "");
    EXPECT_FALSE(remote.sound.playing());
}

// A stored password whose check takes long: a million rounds.
QString slow_password_hash() {
    const auto base64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;
    return u"$pbkdf2-sha256$1000000$"_s + QString::fromLatin1(QByteArray(16, 's').toBase64(base64)) +
           u'$' + QString::fromLatin1(QByteArray(32, 'h').toBase64(base64));
}

// The servers do not need the GUI thread for what they decide alone: while a
// handler there is busy, a wrong password is answered and an unconfirmed long
// chunk dropped. The clients run on a thread of their own, as the GUI thread
// is held until they are done (or ten seconds have passed).
TEST_F(Remote, StrangersAreAnsweredWhileTheGuiThreadIsBusy) {
    const RemotePorts ports = remote.ports();
    QByteArray answer;
    bool long_chunk_dropped = false;
    std::atomic<bool> done = false;
    std::thread clients([&] {
        QTcpSocket guesser;
        guesser.connectToHost(QHostAddress::LocalHost, ports.command);
        if (guesser.waitForConnected(5000)) {
            guesser.write("10+wrong");
            while (answer.size() < 2 && guesser.waitForReadyRead(5000)) answer += guesser.readAll();
        }
        QTcpSocket flooder;
        flooder.bind(QHostAddress(u"127.0.0.2"_s));
        flooder.connectToHost(QHostAddress::LocalHost, ports.command);
        if (flooder.waitForConnected(5000)) {
            flooder.write(QByteArray(1 << 20, 'x'));
            flooder.waitForBytesWritten(5000);
            long_chunk_dropped = flooder.state() == QAbstractSocket::UnconnectedState ||
                                 flooder.waitForDisconnected(5000);
        }
        done = true;
    });
    bool done_while_busy = false;
    QTimer::singleShot(0, [&] {
        QElapsedTimer busy;
        busy.start();
        while (!done && busy.elapsed() < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done_while_busy = done;
    });
    EXPECT_TRUE(wait_for([&] { return done.load(); }, 20000));
    clients.join();
    EXPECT_TRUE(done_while_busy);
    EXPECT_EQ(answer, "no");
    EXPECT_TRUE(long_chunk_dropped);
}

TEST_F(Remote, APasswordCheckHoldsUpNoOtherConnection) {
    Client other(*this, servers->处理);
    other.confirm();
    w.window.set_remote_password(slow_password_hash());
    Client guesser(*this, servers->处理, QHostAddress(u"127.0.0.2"_s));
    guesser.send("10+guess");
    EXPECT_EQ(other.ask("11"), "0:0");
    EXPECT_TRUE(guesser.waiting());
    EXPECT_EQ(guesser.reply(60000), "no");
}

TEST_F(Remote, WrongPasswordsMakeTheLaterChecksOfTheirHostWait) {
    Client guesser(*this, servers->处理, QHostAddress(u"127.0.0.2"_s));
    Client other(*this, servers->处理);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(guesser.ask("10+wrong"), "no") << i;
    for (const int wait_ms : {500, 1000, 2000, 4000, 4000}) {
        guesser.send("10+wrong");
        // A right password from another host is answered at once meanwhile.
        EXPECT_EQ(other.ask(gbk(u"10+"_s + password)), "yes");
        advance(wait_ms - 1);
        EXPECT_TRUE(guesser.waiting()) << wait_ms;
        advance(1);
        EXPECT_EQ(guesser.reply(), "no") << wait_ms;
    }
    // A right one, after its wait, clears the host's count.
    guesser.send(gbk(u"10+"_s + password));
    advance(4000);
    EXPECT_EQ(guesser.reply(), "yes");
    EXPECT_EQ(guesser.ask("10+wrong"), "no");
}

TEST_F(Remote, ChecksSentAtOnceOverManyConnectionsShareTheHostsBudget) {
    std::vector<std::unique_ptr<Client>> guessers;
    for (int i = 0; i < 8; ++i)
        guessers.push_back(std::make_unique<Client>(*this, servers->处理, QHostAddress(u"127.0.0.2"_s)));
    for (const auto& guesser : guessers) guesser->send("10+wrong");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(guessers[i]->reply(), "no") << i;
    for (const auto& [answered, after_ms] : {std::pair{5, 500}, {6, 500}, {7, 1000}}) {
        for (int i = answered; i < 8; ++i) EXPECT_TRUE(guessers[i]->waiting()) << i;
        advance(after_ms);
        EXPECT_EQ(guessers[answered]->reply(), "no") << answered;
    }
}

TEST_F(Remote, AMessageAfterAWaitingCheckIsHandledAfterItsAnswer) {
    Client client(*this, servers->处理, QHostAddress(u"127.0.0.2"_s));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client.ask("10+wrong"), "no");
    client.send(gbk(u"10+"_s + password));
    client.write("1");
    advance(250);
    EXPECT_TRUE(client.waiting());
    EXPECT_EQ(log, QStringList());
    advance(250);
    EXPECT_EQ(client.reply(), "yes0:1");
    EXPECT_EQ(log, QStringList({u"on"_s, u"query"_s}));
}

TEST_F(Remote, DataSentRightAfterThePasswordWaitsForItsAnswer) {
    Client command(*this, servers->处理);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(command.ask("10+wrong"), "no");
    Client text(*this, servers->服务器2);
    command.send(gbk(u"10+"_s + password));
    text.send(gbk(u"早上好"_s));
    EXPECT_EQ(w.state.remote_speech_text, QString());
    advance(500);
    EXPECT_TRUE(wait_for([&] { return w.state.remote_speech_text == u"早上好"_s; }));
    EXPECT_EQ(command.reply(), "yes");
}

// While a host's data waits for its password check, other hosts' checks are
// answered: the data goes on once its own check is answered, taken when the
// password was right, and nothing else happens to it.
TEST_F(Remote, DataWaitingForACheckGoesOnOnceWhateverOtherHostsAreAnswered) {
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE(round);
        const QHostAddress host(u"127.0.1.%1"_s.arg(round + 1));
        Client command(*this, servers->处理, host);
        Client text(*this, servers->服务器2, host);
        std::vector<std::unique_ptr<Client>> others;
        for (int i = 0; i < 4; ++i) {
            others.push_back(std::make_unique<Client>(
                *this, servers->处理, QHostAddress(u"127.0.2.%1"_s.arg(round * 4 + i + 1))));
        }
        const bool right = round % 2 == 0;
        const QByteArray said = gbk(u"第%1次"_s.arg(round));
        command.send(right ? gbk(u"10+"_s + password) : QByteArray("10+anything"));
        text.write(said);
        for (const auto& other : others) other->write("10+wrong");
        EXPECT_EQ(command.reply(), right ? "yes" : "no");
        for (const auto& other : others) EXPECT_EQ(other->reply(), "no");
        if (right) {
            EXPECT_TRUE(wait_for([&] { return w.state.remote_speech_text == text::from_gbk(said); }));
        } else {
            text.send("-");
            EXPECT_NE(w.state.remote_speech_text, text::from_gbk(said));
        }
    }
}

// A raw connection to `port` from `from` that says nothing, as many as a
// limit takes. The system hands such a connection to the server only about a
// second after it came.
std::unique_ptr<QTcpSocket> connect_from(quint16 port, const QString& from) {
    auto socket = std::make_unique<QTcpSocket>();
    socket->bind(QHostAddress(from));
    socket->connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket->waitForConnected(5000));
    return socket;
}

bool refused(QTcpSocket& socket) {
    return wait_for([&] { return socket.state() == QAbstractSocket::UnconnectedState; });
}

TEST_F(Remote, ConnectionsAreLimitedPerHostAndInAllOverTheFiveServers) {
    // This process holds both ends of every connection.
    if (raise_descriptor_limit() < 1400) GTEST_SKIP() << "needs 1400 descriptors";
    constexpr int total = ConnectionLimits::default_total;
    constexpr int unconfirmed = ConnectionLimits::default_unconfirmed_per_host;
    const RemotePorts ports = remote.ports();
    const std::array<quint16, 5> five{ports.sound, ports.file, ports.command, ports.speech_text,
                                      ports.speech_repeat};
    // A confirmed host: its connections to the data servers are confirmed as they come.
    Client confirmed(*this, servers->处理);
    confirmed.confirm();
    std::vector<std::unique_ptr<QTcpSocket>> kept;
    for (int i = 0; i < 6; ++i) kept.push_back(connect_from(five[i % 2 == 0 ? 0 : 3], u"127.0.0.1"_s));
    // Hosts without a password: the first holds as many as one may, the others one fewer.
    std::vector<std::vector<std::unique_ptr<QTcpSocket>>> hosts;
    const auto fill = [&](int host, int count) {
        hosts.emplace_back();
        for (int i = 0; i < count; ++i)
            hosts.back().push_back(connect_from(five[i % 5], u"127.0.0.%1"_s.arg(host)));
    };
    EXPECT_TRUE(wait_for([&] { return served_count() == 7; }));
    // The first host's one at a time, so that the servers take them in the order made.
    hosts.emplace_back();
    for (int i = 0; i < unconfirmed; ++i) {
        const qsizetype before = served_count();
        hosts.back().push_back(connect_from(five[i % 5], u"127.0.0.2"_s));
        ASSERT_TRUE(wait_for([&] { return served_count() == before + 1; }));
    }
    EXPECT_TRUE(refused(*connect_from(ports.speech_text, u"127.0.0.2"_s)));
    int filling = static_cast<int>(served_count());
    for (int host = 3; filling < total; ++host) {
        const int count = std::min(unconfirmed - 1, total - filling);
        fill(host, count);
        filling += count;
    }
    ASSERT_TRUE(wait_for([&] { return served_count() == total; }, 20000));

    // A newcomer takes the place of the oldest connection of the host that holds the most.
    const auto newcomer = connect_from(ports.command, u"127.0.0.250"_s);
    EXPECT_TRUE(refused(*hosts[0][0]));
    EXPECT_TRUE(wait_for([&] { return served_count() == total; }));
    EXPECT_EQ(newcomer->state(), QAbstractSocket::ConnectedState);
    // And so does a confirmed host's newcomer; its own connections stay.
    const auto another = connect_from(ports.speech_text, u"127.0.0.1"_s);
    EXPECT_TRUE(refused(*hosts[0][1]));

    EXPECT_EQ(another->state(), QAbstractSocket::ConnectedState);
    EXPECT_TRUE(confirmed.open());
    for (const auto& socket : kept) EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
    for (std::size_t host = 1; host < hosts.size(); ++host)
        for (const auto& socket : hosts[host]) EXPECT_EQ(socket->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(confirmed.ask("11"), "0:0");
}

// The soft limit on descriptors set lower for as long as it lives.
class LoweredDescriptorLimit {
public:
    explicit LoweredDescriptorLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &normal_);
        rlimit lowered = normal_;
        lowered.rlim_cur = soft;
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~LoweredDescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &normal_); }
    LoweredDescriptorLimit(const LoweredDescriptorLimit&) = delete;
    LoweredDescriptorLimit& operator=(const LoweredDescriptorLimit&) = delete;

private:
    rlimit normal_{};
};

// The lowest descriptor number free now: with the soft limit there, no new one can be had.
rlim_t lowest_free_descriptor() {
    const int probe = ::dup(0);
    ::close(probe);
    return static_cast<rlim_t>(probe);
}

TEST_F(Remote, APasswordIsCheckedWhenClientsHoldEveryDescriptor) {
    Client client(*this, servers->处理);
    ASSERT_NE(client.served(), nullptr);
    QByteArray reply;
    {
        const LoweredDescriptorLimit exhausted(lowest_free_descriptor());
        client.write("10+wrong");
        reply = client.reply();
    }
    EXPECT_EQ(reply, "no");
    EXPECT_EQ(client.ask(gbk(u"10+"_s + password)), "yes");
}

TEST_F(Remote, TheTotalOfConnectionsLeavesTheProgramItsDescriptors) {
    constexpr int total = 5;
    const rlim_t limit = ConnectionLimits::reserved_descriptors + 2 * total;
    // Room for the servers' own descriptors and both ends of each connection.
    if (lowest_free_descriptor() + 40 > limit) GTEST_SKIP() << "too many descriptors open already";
    const LoweredDescriptorLimit lowered(limit);
    ASSERT_EQ(ConnectionLimits::total_for(static_cast<long>(limit)), total);
    RemoteControl small(playback, weather, {});
    std::atomic<int> accepted = 0;
    small.on_servers_thread([&](RemoteServers& on_thread) {
        QObject::connect(&on_thread.服务器2, &ChunkServer::client_connected, [&] { ++accepted; });
    });
    std::vector<std::unique_ptr<QTcpSocket>> open;
    for (int i = 0; i < total; ++i) {
        open.push_back(connect_from(small.ports().speech_text, u"127.0.0.%1"_s.arg(2 + i)));
        ASSERT_TRUE(wait_for([&] { return accepted == i + 1; }));
    }
    // One more takes the place of the oldest.
    const auto newcomer = connect_from(small.ports().speech_text, u"127.0.0.20"_s);
    EXPECT_TRUE(refused(*open[0]));
    EXPECT_TRUE(wait_for([&] { return accepted == total + 1; }));
    for (std::size_t i = 1; i < open.size(); ++i)
        EXPECT_EQ(open[i]->state(), QAbstractSocket::ConnectedState);
    EXPECT_EQ(newcomer->state(), QAbstractSocket::ConnectedState);
}

TEST_F(Remote, AConnectionWithoutAPasswordMessageWithinTenSecondsIsClosed) {
    Client confirmed(*this, servers->处理);
    confirmed.confirm();
    Client text(*this, servers->服务器2);
    Client silent(*this, servers->处理, QHostAddress(u"127.0.0.2"_s));
    Client stranger_text(*this, servers->服务器2, QHostAddress(u"127.0.0.2"_s));
    Client guesser(*this, servers->处理, QHostAddress(u"127.0.0.3"_s));
    EXPECT_EQ(guesser.ask("10+wrong"), "no");
    Client early_text(*this, servers->服务器2, QHostAddress(u"127.0.0.4"_s));
    Client late(*this, servers->处理, QHostAddress(u"127.0.0.4"_s));
    // Their time runs from when the servers have them.
    for (Client* client : {&confirmed, &text, &silent, &stranger_text, &guesser, &early_text, &late})
        ASSERT_NE(client->served(), nullptr);
    advance(RemoteServers::silent_limit_ms / 2);
    late.confirm();

    advance(RemoteServers::silent_limit_ms / 2 - 1);
    for (Client* client : {&confirmed, &text, &silent, &stranger_text, &guesser, &early_text, &late})
        EXPECT_TRUE(client->open());
    advance(1);
    EXPECT_TRUE(wait_for([&] { return !silent.open() && !stranger_text.open(); }));
    for (Client* client : {&confirmed, &text, &guesser, &early_text, &late}) EXPECT_TRUE(client->open());
    early_text.send(gbk(u"早上好"_s));
    EXPECT_EQ(w.state.remote_speech_text, u"早上好"_s);
}

TEST_F(Remote, AConnectionNotConfirmedWithinAMinuteIsClosed) {
    const QHostAddress elsewhere(u"127.0.0.2"_s);
    Client confirmed(*this, servers->处理);
    confirmed.confirm();
    Client text(*this, servers->服务器2);
    Client stranger(*this, servers->处理, elsewhere);
    EXPECT_EQ(stranger.ask("10+wrong"), "no");
    Client late(*this, servers->处理, QHostAddress(u"127.0.0.3"_s));
    EXPECT_EQ(late.ask("10+wrong"), "no");
    advance(RemoteServers::unconfirmed_limit_ms / 2);
    late.confirm();

    advance(RemoteServers::unconfirmed_limit_ms / 2 - 1);
    for (Client* client : {&confirmed, &text, &stranger, &late}) EXPECT_TRUE(client->open());
    advance(1);
    EXPECT_TRUE(wait_for([&] { return !stranger.open(); }));

    // Confirmed ones stay as long as they like.
    advance(24 * 3600 * 1000);
    EXPECT_EQ(confirmed.ask("11"), "0:0");
    EXPECT_EQ(late.ask("11"), "0:0");
    text.send(gbk(u"早上好"_s));
    EXPECT_EQ(w.state.remote_speech_text, u"早上好"_s);
}

TEST_F(Remote, AClientThatLeavesItsRepliesUnreadIsDropped) {
    // Some 400 kB of listing for each "6".
    w.state.bell_name_listing = QString(200000, u'铃');
    Client client(*this, servers->处理);
    client.confirm();
    client.socket().setReadBufferSize(1);
    QTcpSocket* end = client.served();
    int asked = 0;
    for (; asked < 200 && still_served(end); ++asked) {
        const int before = handled_of(end);
        client.write("6");
        wait_for([&] { return handled_of(end) > before || !still_served(end); });
    }
    EXPECT_FALSE(still_served(end)) << asked << " listings asked";
}

// An upload to 替换文件 from a host that holds a confirmed connection.
class Upload : public Remote {
protected:
    Upload() {
        w.window.set_reload_hook([this] { ++reloads; });
        command.confirm();
        w.base.write(u"铃声.xls"_s, "old");
    }

    QByteArray file() { return w.base.read(u"铃声.xls"_s); }
    // Nothing but the file itself: no temporary file is left.
    QStringList files() { return QDir(w.base.path()).entryList(QDir::Files | QDir::Hidden); }

    // Writes all of `bytes` and waits until the server has taken them.
    void upload(Client& client, const QByteArray& bytes) {
        const qint64 before = received_of(servers->替换文件);
        client.socket().write(bytes);
        ASSERT_TRUE(wait_for(
            [&] { return received_of(servers->替换文件) - before == bytes.size(); }, 20000));
    }

    int reloads = 0;
    Client command{*this, servers->处理};
};

QByteArray patterned(qsizetype size) {
    QByteArray bytes(size, '\0');
    for (qsizetype i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 4099);
    return bytes;
}

TEST_F(Upload, IsWrittenWholeOnceItsSenderHasClosed) {
    Client sender(*this, servers->替换文件);
    const QByteArray sent = patterned(3 << 20);
    upload(sender, sent);
    EXPECT_EQ(file(), "old");
    EXPECT_EQ(reloads, 0);
    sender.socket().disconnectFromHost();
    ASSERT_TRUE(wait_for([&] { return reloads == 1; }));
    EXPECT_EQ(file(), sent);
    EXPECT_EQ(files(), QStringList({u"铃声.xls"_s}));
}

TEST_F(Upload, IsWrittenOnceItsSenderHasSentNothingForASecond) {
    Client sender(*this, servers->替换文件);
    sender.send("first ");
    advance(RemoteUploads::idle_ms - 1);
    sender.send("part");
    advance(RemoteUploads::idle_ms - 1);
    EXPECT_EQ(file(), "old");
    EXPECT_EQ(reloads, 0);
    advance(1);
    EXPECT_EQ(file(), "first part");
    EXPECT_EQ(reloads, 1);

    // The connection stays; what it sends next continues the upload, and the
    // file is written again with all of it.
    sender.send(" second");
    advance(RemoteUploads::idle_ms);
    EXPECT_EQ(file(), "first part second");
    EXPECT_EQ(reloads, 2);
    sender.socket().disconnectFromHost();
    ASSERT_TRUE(wait_for([&] { return sender.served() == nullptr; }));
    EXPECT_EQ(reloads, 2);
}

TEST_F(Upload, AStalledUploadIsWrittenWholeOnceItsSenderHasClosed) {
    Client sender(*this, servers->替换文件);
    const QByteArray sent = patterned(3 << 20);
    upload(sender, sent.left(1 << 20));
    advance(RemoteUploads::idle_ms + 200);
    EXPECT_EQ(file(), sent.left(1 << 20));
    upload(sender, sent.mid(1 << 20));
    sender.socket().disconnectFromHost();
    ASSERT_TRUE(wait_for([&] { return reloads == 2; }));
    EXPECT_EQ(file(), sent);
}

// Whether the host is confirmed is asked at the upload's first chunk only.
TEST_F(Upload, GoesOnWhenItsHostsConfirmedConnectionClosesMeanwhile) {
    Client sender(*this, servers->替换文件);
    const QByteArray sent = patterned(2 << 20);
    upload(sender, sent.left(1000));
    command.close();
    upload(sender, sent.mid(1000));
    sender.socket().disconnectFromHost();
    ASSERT_TRUE(wait_for([&] { return reloads == 1; }));
    EXPECT_EQ(file(), sent);

    // A new connection's upload is asked about afresh.
    Client late(*this, servers->替换文件);
    late.socket().write("late");
    EXPECT_TRUE(wait_for([&] { return !late.open(); }));
    EXPECT_EQ(file(), sent);
}

TEST_F(Upload, UploadsGatheredTogetherHoldAtMostTheirShareTheNewestDropped) {
    constexpr qint64 part = 14 << 20;
    std::vector<std::unique_ptr<Client>> senders;
    for (int i = 0; i < 4; ++i) {
        senders.push_back(std::make_unique<Client>(*this, servers->替换文件));
        upload(*senders.back(), QByteArray(part, static_cast<char>('a' + i)));
    }
    Client newest(*this, servers->替换文件);
    upload(newest, QByteArray(7 << 20, 'n'));
    ASSERT_GT(4 * part + (7 << 20) + (2 << 20), RemoteUploads::max_gathered_bytes);
    // More from the first goes beyond the share: the newest upload goes, with its connection.
    upload(*senders[0], QByteArray(2 << 20, 'a'));
    EXPECT_TRUE(wait_for([&] { return !newest.open(); }));
    for (const auto& sender : senders) EXPECT_TRUE(sender->open());
    senders[0]->socket().disconnectFromHost();
    ASSERT_TRUE(wait_for([&] { return reloads == 1; }, 20000));
    EXPECT_EQ(file(), QByteArray(part + (2 << 20), 'a'));
}

enum class Break { reset, too_long, unconfirmed_host };

class BrokenUpload : public Upload, public ::testing::WithParamInterface<Break> {};

TEST_P(BrokenUpload, ChangesNothing) {
    const Break how = GetParam();
    Client sender(*this, servers->替换文件,
                  QHostAddress(how == Break::unconfirmed_host ? u"127.0.0.2"_s : u"127.0.0.1"_s));
    QTcpSocket* end = sender.served();
    switch (how) {
    case Break::reset: {
        upload(sender, patterned(640 << 10));
        const linger at_once{1, 0};
        ::setsockopt(static_cast<int>(sender.socket().socketDescriptor()), SOL_SOCKET, SO_LINGER,
                     &at_once, sizeof at_once);
        sender.socket().abort();
        break;
    }
    case Break::too_long:
        sender.socket().write(patterned(RemoteUploads::max_upload_bytes + 1));
        break;
    case Break::unconfirmed_host:
        sender.socket().write("data");
        sender.socket().disconnectFromHost();
        break;
    }
    ASSERT_TRUE(wait_for([&] { return !still_served(end); }, 20000));
    advance(10 * RemoteUploads::idle_ms);
    EXPECT_EQ(file(), "old");
    EXPECT_EQ(reloads, 0);
    EXPECT_EQ(files(), QStringList({u"铃声.xls"_s}));
}

INSTANTIATE_TEST_SUITE_P(Ways, BrokenUpload,
                         ::testing::Values(Break::reset, Break::too_long, Break::unconfirmed_host),
                         [](const ::testing::TestParamInfo<Break>& info) {
                             switch (info.param) {
                             case Break::reset: return "reset";
                             case Break::too_long: return "too_long";
                             case Break::unconfirmed_host: return "unconfirmed_host";
                             }
                             return "";
                         });

}  // namespace
