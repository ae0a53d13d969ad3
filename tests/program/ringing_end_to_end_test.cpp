// The sample installation rings a bell: its week.ini, its bells and a sys.mdb made
// from its script, the real player on mpv without a sound device, and a relay board
// on a pseudo-terminal. The time is simulated; the bell plays in real time.
#include "core/grid_control.h"
#include "core/lamp.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/database_script.h"
#include "platform/media_player.h"
#include "platform/second_ticker.h"
#include "platform/system_serial_port.h"
#include "platform/windows_colour.h"
#include "program/initialisation.h"
#include "program/main_window_wiring.h"
#include "sound/media_player_setup.h"
#include "support/mpv_test_options.h"
#include "support/relay_board.h"
#include "support/simulated_time.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <gtest/gtest.h>

namespace {

const QString sample = QStringLiteral(QUELV_SOURCE_DIR "/data/sample");

QByteArray sample_file(const QString& name) {
    QFile in(sample + '/' + name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// The sample folder without its script, and the database the script makes.
bool lay_out_sample(const TempDir& dir, const QString& password) {
    for (const char* name : {"week.ini", "list.emp", "铃声/上课铃.mp3", "铃声/下课铃.mp3",
                             "铃声/放学铃.mp3", "铃声/预备铃.mp3"}) {
        const QByteArray contents = sample_file(name);
        if (contents.isEmpty()) return false;
        dir.write(name, contents);
    }
    QString error;
    return create_database_from_script(dir.file("sys.mdb"), password,
                                       QString::fromUtf8(sample_file("sys.sql")), error);
}

// A local port that refuses connections, so the weather fetch fails at once.
QString refusing_host() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
}

// Lets real events (mpv, the serial line) run for `ms` real milliseconds.
void pump(int ms) {
    QElapsedTimer elapsed;
    elapsed.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    } while (elapsed.elapsed() < ms);
}

class RingingEndToEnd : public ::testing::Test {
protected:
    static void SetUpTestSuite() { warm_up_mpv(); }

    RingingEndToEnd() {
        services.install = InstallSettings::load(sample + "/install.ini");
        services.install.serial_device_pattern = dir.file("ttyS%1");
        services.install.weather_probe_host = refusing_host();
        services.message_boxes.warning = [this](QWidget*, const QString& text) {
            warnings << text;
        };
        // This copy alone, whatever else runs on the machine.
        services.count_processes = [](const QString&) { return 1; };
        QFile::link(board.slave_path(), dir.file("ttyS0"));
        install_media_player(window, mpv_test_options());
        window.set_port(std::make_unique<SystemSerialPort>(services.install.serial_device_pattern));
        wiring = std::make_unique<MainWindowWiring>(window);
        previous_dir = QDir::currentPath();
    }
    ~RingingEndToEnd() override { QDir::setCurrent(previous_dir); }

    // Simulated time moves on in steps of 100 ms; with `real_time`, each step also
    // lasts 100 ms of real time. Relay bytes are stamped with the simulated second
    // in which they reached the board.
    void run_to(const QTime& until, bool real_time) {
        const QDateTime end(clock.now().date(), until);
        while (clock.now() < end) {
            scheduler.advance(100);
            pump(real_time ? 100 : 2);
            for (; seen < board.received.size(); ++seen) {
                static const QHash<char, QString> names{
                    {0x42, "on"}, {0x41, "off"}, {0x43, "query"}};
                relay << clock.now().toString("HH:mm:ss ") + names.value(board.received[seen], "?");
            }
        }
    }

    TempDir dir;
    RelayBoard board{{"\x42", "\x41", "\x43", "\x42", "\x41"}};
    // Tuesday, a school day: row 2 of the sample, 预备铃 at 07:50:00, is 7 s away.
    SimulatedClock clock{QDateTime(QDate(2026, 9, 1), QTime(7, 49, 53))};
    SimulatedScheduler scheduler{clock};
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
    std::unique_ptr<MainWindowWiring> wiring;
    QString previous_dir;
    QStringList warnings;
    QStringList relay;
    qsizetype seen = 0;
};

TEST_F(RingingEndToEnd, TheSampleBellPlaysBetweenTheOnAndOffCodes) {
    ASSERT_FALSE(board.slave_path().isEmpty());
    ASSERT_TRUE(lay_out_sample(dir, services.install.database_password));
    QDir::setCurrent(dir.path());
    main_window_created(window, wiring->weather);
    ASSERT_FALSE(services.program_exit.ending()) << warnings.join('\n').toStdString();
    ASSERT_EQ(state->timetable_row_count, 13);
    ASSERT_EQ(state->amp_lead_seconds, 5);
    ASSERT_TRUE(window.时钟1->is_active());

    run_to(QTime(7, 50, 0), false);
    EXPECT_EQ(relay,
              (QStringList{"07:49:53 query", "07:49:53 query", "07:49:55 on", "07:49:55 query"}));
    EXPECT_EQ(window.ui.电路1->colour(), windows_colour::green);

    run_to(QTime(7, 50, 0, 100), false);
    MediaPlayer* player = window.player();
    ASSERT_TRUE(player->url().endsWith("/铃声/预备铃.mp3"));
    QSignalSpy ended(player, &MediaPlayer::medium_ended);
    // The length is read 300 ms after the start: the medium must be open by then.
    ASSERT_TRUE(wait_for([&] { return player->has_current_media(); }));
    QElapsedTimer playing;
    playing.start();
    EXPECT_EQ(player->play_state(), MediaPlayer::PlayState::playing);
    EXPECT_EQ(state->last_rung_row, 2);
    EXPECT_EQ(window.ui.高级表格1->background(2, 0), 255);
    EXPECT_EQ(window.ui.当前歌曲->text(), "预备铃");

    // The bell, 1.6 s long, plays to its end before its switch-off second comes.
    run_to(QTime(7, 50, 1, 900), true);
    EXPECT_EQ(window.ui.多功能条1->maximum(), 1);
    EXPECT_EQ(state->amp_off_time.toString("HH:mm:ss"), "07:50:02");
    EXPECT_EQ(relay.size(), 4);
    ASSERT_TRUE(wait_for([&] { return ended.size() == 1; }, 3000));
    EXPECT_GE(playing.elapsed(), 1400);

    run_to(QTime(7, 50, 3), false);
    EXPECT_EQ(relay.mid(4), (QStringList{"07:50:02 off", "07:50:02 query"}));
    EXPECT_EQ(window.ui.电路1->colour(), windows_colour::black);
    EXPECT_FALSE(board.on);
}

// A USB relay plugged in after the start: the start-up's queries find no device,
// and the next bell's on code opens the port and reaches the board.
TEST_F(RingingEndToEnd, ABoardPluggedInAfterTheStartGetsTheNextBellsOnCode) {
    ASSERT_FALSE(board.slave_path().isEmpty());
    ASSERT_TRUE(lay_out_sample(dir, services.install.database_password));
    QFile::remove(dir.file("ttyS0"));
    QDir::setCurrent(dir.path());
    main_window_created(window, wiring->weather);
    ASSERT_FALSE(services.program_exit.ending()) << warnings.join('\n').toStdString();

    run_to(QTime(7, 49, 54), false);
    QFile::link(board.slave_path(), dir.file("ttyS0"));
    run_to(QTime(7, 49, 59), false);
    EXPECT_EQ(relay, (QStringList{"07:49:55 on", "07:49:55 query"}));
    EXPECT_TRUE(board.on);
    EXPECT_EQ(window.ui.电路1->colour(), windows_colour::green);
}

}  // namespace
