// 时钟1 on the real clock and timers, with a timetable row due every second.
// With a scripted player, for 30 s: how long after each second's boundary the
// player is told to play, and whether any second was missed or rung twice.
// With the real player on libmpv (no sound device) and a relay board on a
// pseudo-terminal, each row switching the amplifier on itself (lead 0), for 60 s:
// how long after each second's boundary the on code reaches the board.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/clock.h"
#include "platform/second_ticker.h"
#include "platform/system_serial_port.h"
#include "program/main_window_wiring.h"
#include "schedule/ringing_engine.h"
#include "schedule/ringing_session.h"
#include "sound/media_player_setup.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"
#include "support/media_files.h"
#include "support/scripted_media_player.h"
#include "support/temp_dir.h"
#include "support/timetable.h"

namespace {

constexpr int seconds_run = 30;
constexpr int seconds_run_real_player = 60;
constexpr double bell_seconds = 2.5;  // still playing when the next row replaces it

// p50, p99 and max of the values, in the bench's counters.
void report_quantiles(benchmark::State& bench, std::vector<double> all) {
    std::sort(all.begin(), all.end());
    const auto quantile = [&all](double q) {
        return all.empty() ? -1.0 : all[static_cast<size_t>(q * (all.size() - 1) + 0.5)];
    };
    bench.counters["p50_ms"] = quantile(0.5);
    bench.counters["p99_ms"] = quantile(0.99);
    bench.counters["max_ms"] = all.empty() ? -1.0 : all.back();
}

// The master side of a pseudo-terminal, read on a thread of its own so that the
// moment each byte arrives is taken whatever the GUI thread is doing.
class StampingBoard {
public:
    explicit StampingBoard(char watched) : watched_(watched) {
        termios raw{};
        cfmakeraw(&raw);
        char name[256] = {};
        if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) return;
        slave_path_ = QString::fromLocal8Bit(name);
        reader_ = std::thread([this] { read(); });
    }
    ~StampingBoard() {
        done_ = true;
        if (reader_.joinable()) reader_.join();
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    QString slave_path() const { return slave_path_; }
    // Milliseconds since the epoch at which each watched byte arrived.
    std::vector<qint64> stamps() {
        std::lock_guard lock(mutex_);
        return stamps_;
    }

private:
    void read() {
        while (!done_) {
            pollfd ready{master_, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            const qint64 now = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
            char chunk[256];
            const ssize_t n = ::read(master_, chunk, sizeof chunk);
            std::lock_guard lock(mutex_);
            for (ssize_t i = 0; i < n; ++i)
                if (chunk[i] == watched_) stamps_.push_back(now);
        }
    }

    char watched_;
    int master_ = -1;
    int slave_ = -1;
    QString slave_path_;
    std::atomic<bool> done_{false};
    std::mutex mutex_;
    std::vector<qint64> stamps_;
    std::thread reader_;
};

void real_ticker_one_row_a_second(benchmark::State& bench) {
    for (auto _ : bench) {
        TempDir dir;
        SystemClock clock;
        QtScheduler scheduler;
        auto state = create_globals(nullptr);
        state->base_dir = dir.path();
        state->amp_lead_seconds = 5;
        PlatformServices services{clock, scheduler};
        MainWindow window(*state, services);
        PlaybackSession playback(window);
        WeatherSession weather(window);
        RingingSession ringing(playback, weather);
        wire_ringing_engine(ringing);

        // Row k is due at `first` + k seconds and plays bell k.
        const QDateTime now = clock.now();
        const QDateTime first = now.addSecs(2).addMSecs(-now.time().msec());
        QList<TimetableRow> rows;
        QHash<QString, QDateTime> due;
        for (int k = 0; k < seconds_run; ++k) {
            const QString name = QStringLiteral("铃%1").arg(k);
            rows.append({first.addSecs(k).time().toString(QStringLiteral("HH:mm:ss")), name});
            due.insert(dir.path() + QStringLiteral("/铃声/") + name + QStringLiteral(".mp3"),
                       first.addSecs(k));
        }
        set_timetable(window, rows);

        std::map<QString, std::vector<qint64>> delays;  // per bell, ms after its second began
        auto owned = std::make_unique<ScriptedMediaPlayer>();
        ScriptedMediaPlayer* player = owned.get();
        player->on_call = [&](const QString& call) {
            if (call != QStringLiteral("play") || !due.contains(player->url())) return;
            delays[player->url()].push_back(due.value(player->url()).msecsTo(clock.now()));
        };
        window.set_player(std::move(owned));
        state->player_controls = player;

        window.时钟1->start();
        QEventLoop loop;
        QTimer::singleShot(clock.now().msecsTo(first.addSecs(seconds_run)), &loop,
                           &QEventLoop::quit);
        loop.exec();
        window.时钟1->stop();

        std::vector<double> all;
        int missed = 0;
        int twice = 0;
        for (auto it = due.cbegin(); it != due.cend(); ++it) {
            const auto found = delays.find(it.key());
            if (found == delays.end()) {
                ++missed;
                continue;
            }
            if (found->second.size() > 1) ++twice;
            all.push_back(static_cast<double>(found->second.front()));
        }
        report_quantiles(bench, all);
        bench.counters["missed"] = missed;
        bench.counters["twice"] = twice;
        if (missed || twice) bench.SkipWithError("a second was missed or rung twice");
    }
}
BENCHMARK(real_ticker_one_row_a_second)->Iterations(1)->Unit(benchmark::kSecond);

void real_player_on_codes_one_row_a_second(benchmark::State& bench) {
    for (auto _ : bench) {
        TempDir dir;
        SystemClock clock;
        QtScheduler scheduler;
        auto state = create_globals(nullptr);
        state->base_dir = dir.path();
        state->amp_lead_seconds = 0;
        state->relay_port = 1;
        state->relay_on_code = QStringLiteral("42");
        state->relay_off_code = QStringLiteral("41");
        state->relay_query_code = QStringLiteral("43");
        PlatformServices services{clock, scheduler};
        MainWindow window(*state, services);
        install_media_player(window, {{"ao", "null"}});
        StampingBoard board('\x42');
        QFile::link(board.slave_path(), dir.file(QStringLiteral("ttyS0")));
        window.set_port(std::make_unique<SystemSerialPort>(dir.file(QStringLiteral("ttyS%1"))));
        window.port()->set_port_number(state->relay_port);
        MainWindowWiring wiring(window);

        // Bells as schools have them: MP3 files, one for each row.
        const QString tone = dir.file(QStringLiteral("tone.wav"));
        write_wav(tone, bell_seconds);
        const QString mp3 = dir.file(QStringLiteral("tone.mp3"));
        const QString bell = make_mp3(tone, mp3) ? mp3 : tone;
        QDir(dir.path()).mkdir(QStringLiteral("铃声"));

        // The core has started and played once, as in a program that has run a while.
        MediaPlayer* player = window.player();
        player->start(bell);
        QEventLoop warm;
        QTimer::singleShot(1000, &warm, &QEventLoop::quit);
        warm.exec();
        player->stop();
        player->close();

        const QDateTime now = clock.now();
        const QDateTime first = now.addSecs(2).addMSecs(-now.time().msec());
        QList<TimetableRow> rows;
        std::vector<qint64> due;
        for (int k = 0; k < seconds_run_real_player; ++k) {
            const QString name = QStringLiteral("铃%1").arg(k);
            QFile::copy(bell, dir.path() + QStringLiteral("/铃声/") + name + QStringLiteral(".mp3"));
            rows.append({first.addSecs(k).time().toString(QStringLiteral("HH:mm:ss")), name});
            due.push_back(first.addSecs(k).toMSecsSinceEpoch());
        }
        set_timetable(window, rows);

        window.时钟1->start();
        QEventLoop loop;
        QTimer::singleShot(clock.now().msecsTo(first.addSecs(seconds_run_real_player)), &loop,
                           &QEventLoop::quit);
        loop.exec();
        window.时钟1->stop();

        // The rows ring in order, one on code each.
        const std::vector<qint64> arrived = board.stamps();
        std::vector<double> late;
        for (size_t k = 0; k < due.size() && k < arrived.size(); ++k)
            late.push_back(static_cast<double>(arrived[k] - due[k]));
        report_quantiles(bench, late);
        bench.counters["on_codes"] = static_cast<double>(arrived.size());
        if (arrived.size() != due.size()) bench.SkipWithError("an on code was lost or doubled");
    }
}
BENCHMARK(real_player_on_codes_one_row_a_second)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
