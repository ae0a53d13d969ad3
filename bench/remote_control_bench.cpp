// Round trips to the command server 处理 on 127.0.0.1 while the timetable rings
// every second on the real clock: a password-confirmed client asks for the bell
// listing (command 6) and then switches the amplifier on (command 1), a thousand
// times each, one request every 3 ms from the first bell on (some six seconds
// of ringing), and the median and 99th percentile of each are reported.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "core/remote_password.h"
#include "net/remote_control.h"
#include "platform/clock.h"
#include "platform/second_ticker.h"
#include "platform/text.h"
#include "schedule/ringing_engine.h"
#include "schedule/ringing_session.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"
#include "support/recording_port.h"
#include "support/scripted_media_player.h"
#include "support/temp_dir.h"
#include "support/timetable.h"

namespace {

constexpr int round_trips = 1000;
constexpr int bell_count = 60;
constexpr int timetable_seconds = 120;
// The requests are spread over some seconds of ringing: one starts every 3 ms.
constexpr auto request_spacing = std::chrono::milliseconds(3);

struct Timings {
    std::vector<double> listing_us;
    std::vector<double> amp_on_us;
    QString failure;
};

// The client, on its own thread with blocking sockets, so that the GUI thread
// only serves and rings.
void run_client(quint16 port, const QByteArray& listing, std::chrono::milliseconds to_first_bell,
                Timings& timings) {
    std::this_thread::sleep_for(to_first_bell);
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000)) {
        timings.failure = QStringLiteral("no connection");
        return;
    }
    const auto exchange = [&socket](const QByteArray& message, qsizetype reply_size) {
        socket.write(message);
        socket.waitForBytesWritten(5000);
        QByteArray reply;
        while (reply.size() < reply_size && socket.waitForReadyRead(5000)) reply += socket.readAll();
        return reply;
    };
    if (exchange("10+bench", 3) != "yes") {
        timings.failure = QStringLiteral("password refused");
        return;
    }
    const auto timed = [&](const QByteArray& message, const QByteArray& expected,
                           std::vector<double>& out) {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < round_trips; ++i) {
            std::this_thread::sleep_until(next);
            next += request_spacing;
            const auto start = std::chrono::steady_clock::now();
            const QByteArray reply = exchange(message, expected.size());
            const auto end = std::chrono::steady_clock::now();
            if (reply != expected) {
                timings.failure = QStringLiteral("a wrong reply to ") + QString::fromLatin1(message);
                return;
            }
            out.push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    };
    timed("6", listing, timings.listing_us);
    timed("1", "1:1", timings.amp_on_us);
}

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

void command_round_trips_while_ringing(benchmark::State& bench) {
    for (auto _ : bench) {
        TempDir dir;
        SystemClock clock;
        QtScheduler scheduler;
        auto state = create_globals(nullptr);
        state->base_dir = dir.path();
        state->remote_password = remote_password_to_store(QStringLiteral("bench"), {});
        state->relay_on_code = QStringLiteral("42");
        state->relay_query_code = QStringLiteral("43");
        PlatformServices services{clock, scheduler};
        MainWindow window(*state, services);
        window.set_player(std::make_unique<ScriptedMediaPlayer>());
        window.set_port(std::make_unique<RecordingPort>([](const QString&) {}));
        PlaybackSession playback(window);
        WeatherSession weather(window);
        RingingSession ringing(playback, weather);
        wire_ringing_engine(ringing);
        RemoteControl remote(playback, weather, {});

        QDir(dir.path()).mkpath(QStringLiteral("铃声"));
        for (int i = 0; i < bell_count; ++i)
            dir.write(QStringLiteral("铃声/第%1节上课铃.mp3").arg(i), "mp3");
        // A row every second from the next one on, each ringing a bell.
        const QDateTime now = clock.now();
        const QDateTime first = now.addSecs(1).addMSecs(-now.time().msec());
        QList<TimetableRow> rows;
        for (int k = 0; k < timetable_seconds; ++k) {
            rows.append({first.addSecs(k).time().toString(QStringLiteral("HH:mm:ss")),
                         QStringLiteral("第%1节上课铃").arg(k % bell_count)});
        }
        set_timetable(window, rows);
        load_bell_names(*state);
        compose_bell_name_listing(*state);
        state->timetable_running = 1;
        window.时钟1->start();

        Timings timings;
        std::atomic<bool> done = false;
        const QByteArray listing = text::to_gbk(state->bell_name_listing);
        const quint16 port = remote.处理.port();
        const std::chrono::milliseconds to_first_bell(clock.now().msecsTo(first));
        std::thread client([&] {
            run_client(port, listing, to_first_bell, timings);
            done = true;
        });
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done) loop.quit();
        });
        poll.start(10);
        const QDateTime started = clock.now();
        loop.exec();
        client.join();
        window.时钟1->stop();

        if (!timings.failure.isEmpty()) bench.SkipWithError(timings.failure.toStdString().c_str());
        bench.counters["listing_bytes"] = static_cast<double>(listing.size());
        bench.counters["listing_p50_us"] = quantile(timings.listing_us, 0.5);
        bench.counters["listing_p99_us"] = quantile(timings.listing_us, 0.99);
        bench.counters["amp_on_p50_us"] = quantile(timings.amp_on_us, 0.5);
        bench.counters["amp_on_p99_us"] = quantile(timings.amp_on_us, 0.99);
        bench.counters["rows_rung"] = state->last_rung_row;
        bench.counters["seconds"] = static_cast<double>(started.msecsTo(clock.now())) / 1000.0;
    }
}
BENCHMARK(command_round_trips_while_ringing)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
