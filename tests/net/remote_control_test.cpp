#include "net/remote_control.h"

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/remote_password.h"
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

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace Qt::StringLiterals;

class RecordingSpeech final : public SpeechEngine {
public:
    void speak(const QString& text) override { spoken.append(text); }
    void speak_repeatedly(const QString& text, int times) override {
        for (int i = 0; i < times; ++i) spoken.append(text);
    }
    void speak_to_file(const QString&, const QString&, std::function<void(bool)>) override {}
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
        w.state.remote_password = remote_password_to_store(password, {});
        set_bells({u"上课铃"_s, u"下课铃"_s});
        for (ChunkServer* server : {&remote.服务器1, &remote.替换文件, &remote.处理, &remote.服务器2, &remote.服务器3}) {
            // Connected after the servers' own handlers, so it sees what they have done;
            // their replies are still waiting to be sent.
            QObject::connect(server, &ChunkServer::chunk_received, [this, server](QTcpSocket* client) {
                ++handled[server];
                reply_bytes = client->bytesToWrite();
            });
        }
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
            socket_.connectToHost(QHostAddress::LocalHost, server.port());
            EXPECT_TRUE(socket_.waitForConnected(5000));
        }

        // Sends one chunk and waits until the server has handled it.
        void send(const QByteArray& bytes) {
            const int expected = remote_.handled[&server_] + 1;
            socket_.write(bytes);
            EXPECT_TRUE(wait_for([&] { return remote_.handled[&server_] >= expected; }));
        }

        // What the command server answers to one message: as many bytes as its
        // handler left to be sent.
        QByteArray ask(const QByteArray& message) {
            send(message);
            const qint64 expected = remote_.reply_bytes;
            QByteArray reply;
            EXPECT_TRUE(wait_for([&] {
                reply += socket_.readAll();
                return reply.size() >= expected;
            }));
            return reply;
        }

        // The password check answered "yes".
        void confirm() { EXPECT_EQ(ask(gbk(u"10+"_s + remote_.password)), "yes"); }

        void close() {
            socket_.disconnectFromHost();
            EXPECT_TRUE(wait_for([&] { return !remote_.remote.host_confirmed(QHostAddress::LocalHost); }));
        }

    private:
        Remote& remote_;
        ChunkServer& server_;
        QTcpSocket socket_;
    };

    const QString password = u"秘密pw"_s;
    TestWindow w;
    ScriptedMediaPlayer* player;
    RecordingSpeech* speech;
    QStringList log;  // relay codes and power requests
    PlaybackSession playback{w.window};
    WeatherSession weather{w.window};
    RemoteControl remote{playback, weather, {}};
    std::map<ChunkServer*, int> handled;
    qint64 reply_bytes = 0;  // of the chunk handled last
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
    w.state.remote_password = c.hashed ? remote_password_to_store(stored, {}) : stored;
    Client client(*this, remote.处理);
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

TEST_F(Remote, AnUnconfirmedConnectionGetsNothingDone) {
    Client stranger(*this, remote.处理);
    for (const QString& message : {u"1"_s, u"2"_s, u"4"_s, u"6"_s, u"11"_s, u"17"_s, u"上课铃"_s,
                                   u"警报"_s, u"天气预报"_s}) {
        EXPECT_EQ(stranger.ask(gbk(message)), "") << message.toStdString();
    }
    EXPECT_EQ(log, QStringList());
    EXPECT_EQ(player->calls, QStringList());
    EXPECT_EQ(w.state.amp_held_on, 0);

    // Another connection's "yes" confirms that one only; a later "no" takes nothing back.
    Client client(*this, remote.处理);
    client.confirm();
    EXPECT_EQ(stranger.ask("11"), "");
    EXPECT_EQ(client.ask("10+wrong"), "no");
    EXPECT_EQ(client.ask("11"), "0:0");
}

TEST_F(Remote, AmplifierOnAnswersTheStatusAndOffAnswersNothing) {
    Client client(*this, remote.处理);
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
    Client client(*this, remote.处理);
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
    Client client(*this, remote.处理);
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
    Client client(*this, remote.处理);
    client.confirm();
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
    EXPECT_EQ(w.scheduler.pending(), 0u);
}

TEST_F(Remote, TheWeatherWordStartsItsFileThenSpeaksTheForecast) {
    Client client(*this, remote.处理);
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
    Client client(*this, remote.处理);
    client.confirm();
    EXPECT_EQ(client.ask("10+x"), "no");
    EXPECT_EQ(player->started, QStringList({w.base.path() + u"/铃声/10+x.mp3"_s}));
}

TEST_F(Remote, DataPortsTakeChunksOnlyFromAConfirmedHost) {
    Client text(*this, remote.服务器2);
    text.send(gbk(u"早上好"_s));
    EXPECT_EQ(w.state.remote_speech_text, QString());

    Client command(*this, remote.处理);
    command.confirm();
    text.send(gbk(u"早上好"_s) + QByteArray("\0tail", 5));
    EXPECT_EQ(w.state.remote_speech_text, u"早上好"_s);

    Client elsewhere(*this, remote.服务器2, QHostAddress(u"127.0.0.2"_s));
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
    Client command(*this, remote.处理);
    command.confirm();
    Client text(*this, remote.服务器2);
    Client repeat(*this, remote.服务器3);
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
    Client command(*this, remote.处理);
    command.confirm();
    Client sound(*this, remote.服务器1);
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

TEST_F(Remote, EachChunkReplacesTheFileWholeAndReloads) {
    int reloads = 0;
    w.window.set_reload_hook([&] { ++reloads; });
    Client command(*this, remote.处理);
    command.confirm();
    Client file(*this, remote.替换文件);
    const QString path = w.base.file(u"铃声.xls"_s);

    file.send("first version");
    EXPECT_EQ(w.base.read(u"铃声.xls"_s), "first version");
    file.send("second");
    EXPECT_EQ(w.base.read(u"铃声.xls"_s), "second");
    EXPECT_EQ(reloads, 2);

    // More than a chunk holds: the file keeps the last chunk, one reload each.
    QByteArray large(2 * ChunkServer::max_chunk_bytes + 100, 'a');
    large.back() = 'z';
    const int before = handled[&remote.替换文件];
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, remote.替换文件.port());
    ASSERT_TRUE(raw.waitForConnected(5000));
    raw.write(large);
    ASSERT_TRUE(wait_for([&] { return QFileInfo(path).size() > 0 && w.base.read(u"铃声.xls"_s).endsWith('z'); }, 20000));
    const int chunks = handled[&remote.替换文件] - before;
    EXPECT_GE(chunks, 3);
    EXPECT_EQ(reloads, 2 + chunks);
    EXPECT_LE(QFileInfo(path).size(), ChunkServer::max_chunk_bytes);
    EXPECT_EQ(QDir(w.base.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList({u"铃声.xls"_s}));
}

}  // namespace
