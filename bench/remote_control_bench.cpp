// The command server 处理 on 127.0.0.1 while the timetable rings every second on
// the real clock, in two cases.
//
// Round trips: a password-confirmed client asks for the bell listing (command 6)
// and then switches the amplifier on (command 1), a thousand times each, one
// request every 3 ms from the first bell on (some six seconds of ringing); the
// median and 99th percentile of each are reported.
//
// Password flood: 400 connections from 16 local addresses send a wrong password
// and send it again as soon as "no" arrives, for twenty seconds of ringing. The
// lateness of each relay on code after the start of its second is reported
// (median, 99th percentile, largest), with the seconds that got no on code, the
// checks answered, and how long a client on another address waits for its
// "yes" meanwhile.
//
// Floods without the password, each for flood_length of ringing from threads
// of plain sockets, all to 127.0.0.0/8: a new source address for every wrong
// check; a stream of "10+10+..." on the command port; unconfirmed 1 MiB chunks
// at full speed on all five ports; connects closed at once, far beyond the
// caps; and 2,000 idle connections. Each reports the on-code lateness as above,
// the seconds missed, how long a right password from a fresh address waits for
// its "yes" (median and 99th percentile, with the ones never answered), and the
// process's peak RSS beside its idle RSS.
//
// Repeated floods: 400 connections, each from an address of its own, send a
// wrong password once and wait for the answer; thirty times over. The RSS after
// the first and after the last, and the peak, are reported beside the idle RSS.

#include <benchmark/benchmark.h>

#include <QDir>
#include <QEventLoop>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "core/remote_password.h"
#include "net/remote_control.h"
#include "platform/clock.h"
#include "platform/descriptor_limit.h"
#include "platform/second_ticker.h"
#include "platform/text.h"
#include "schedule/ringing_engine.h"
#include "schedule/ringing_session.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"
#include "support/loopback_client.h"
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

constexpr int flood_connections = 400;
constexpr int flood_hosts = 16;  // 127.0.0.2 on, 25 connections each
constexpr auto flood_length = std::chrono::seconds(20);
// A fresh connection from 127.0.0.1 asks for its "yes" this often during the flood.
constexpr auto confirm_spacing = std::chrono::milliseconds(250);

using Clock = std::chrono::system_clock;

double quantile(std::vector<double> values, double q) {
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    return values[static_cast<size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

double largest(const std::vector<double>& values) {
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

// The program's ringing and remote control on the real clock, with a row every
// second from the next one on, each ringing a bell; each relay code sent is
// handed to `on_code`.
class RingingProgram {
public:
    explicit RingingProgram(std::function<void(const QString&)> on_code)
        : state(create_globals(nullptr)) {
        state->base_dir = dir.path();
        window.set_remote_password(remote_password_to_store(QStringLiteral("bench"), {}));
        state->relay_on_code = QStringLiteral("42");
        state->relay_query_code = QStringLiteral("43");
        window.set_player(std::make_unique<ScriptedMediaPlayer>());
        window.set_port(std::make_unique<RecordingPort>(std::move(on_code)));
        wire_ringing_engine(ringing);

        QDir(dir.path()).mkpath(QStringLiteral("铃声"));
        for (int i = 0; i < bell_count; ++i)
            dir.write(QStringLiteral("铃声/第%1节上课铃.mp3").arg(i), "mp3");
        const QDateTime now = clock.now();
        first_bell = now.addSecs(1).addMSecs(-now.time().msec());
        QList<TimetableRow> rows;
        for (int k = 0; k < timetable_seconds; ++k) {
            rows.append({first_bell.addSecs(k).time().toString(QStringLiteral("HH:mm:ss")),
                         QStringLiteral("第%1节上课铃").arg(k % bell_count)});
        }
        set_timetable(window, rows);
        load_bell_names(*state);
        compose_bell_name_listing(*state);
        state->timetable_running = 1;
        window.时钟1->start();
    }

    ~RingingProgram() { window.时钟1->stop(); }

    std::chrono::milliseconds to_first_bell() const {
        return std::chrono::milliseconds(clock.now().msecsTo(first_bell));
    }

    // Serves and rings until `done` holds.
    void run_until(const std::atomic<bool>& done) {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done) loop.quit();
        });
        poll.start(10);
        loop.exec();
    }

    TempDir dir;
    SystemClock clock;
    QtScheduler scheduler;
    std::unique_ptr<ProgramState> state;
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
    PlaybackSession playback{window};
    WeatherSession weather{window};
    RingingSession ringing{playback, weather};
    RemoteControl remote{playback, weather, {}};
    QDateTime first_bell;
};

struct Timings {
    std::vector<double> listing_us;
    std::vector<double> amp_on_us;
    QString failure;
};

// A blocking exchange of one message for a reply of `reply_size` bytes.
QByteArray exchange(QTcpSocket& socket, const QByteArray& message, qsizetype reply_size) {
    socket.write(message);
    socket.waitForBytesWritten(5000);
    QByteArray reply;
    while (reply.size() < reply_size && socket.waitForReadyRead(5000)) reply += socket.readAll();
    return reply;
}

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
    if (exchange(socket, "10+bench", 3) != "yes") {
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
            const QByteArray reply = exchange(socket, message, expected.size());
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

void command_round_trips_while_ringing(benchmark::State& bench) {
    for (auto _ : bench) {
        RingingProgram program([](const QString&) {});
        Timings timings;
        std::atomic<bool> done = false;
        const QByteArray listing = text::to_gbk(program.state->bell_name_listing);
        const quint16 port = program.remote.ports().command;
        const auto to_first_bell = program.to_first_bell();
        std::thread client([&] {
            run_client(port, listing, to_first_bell, timings);
            done = true;
        });
        const QDateTime started = program.clock.now();
        program.run_until(done);
        client.join();

        if (!timings.failure.isEmpty()) bench.SkipWithError(timings.failure.toStdString().c_str());
        bench.counters["listing_bytes"] = static_cast<double>(listing.size());
        bench.counters["listing_p50_us"] = quantile(timings.listing_us, 0.5);
        bench.counters["listing_p99_us"] = quantile(timings.listing_us, 0.99);
        bench.counters["amp_on_p50_us"] = quantile(timings.amp_on_us, 0.5);
        bench.counters["amp_on_p99_us"] = quantile(timings.amp_on_us, 0.99);
        bench.counters["rows_rung"] = program.state->last_rung_row;
        bench.counters["seconds"] =
            static_cast<double>(started.msecsTo(program.clock.now())) / 1000.0;
    }
}
BENCHMARK(command_round_trips_while_ringing)->Iterations(1)->Unit(benchmark::kSecond);

// The flooding connections, served by an event loop of their own thread: each
// sends a wrong password once connected and again for each reply; one that is
// closed connects again.
class Flood {
public:
    explicit Flood(quint16 port) : port_(port) {}

    void run(Clock::time_point until) {
        std::vector<std::unique_ptr<QTcpSocket>> sockets;
        for (int i = 0; i < flood_connections; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            QTcpSocket* s = socket.get();
            const QHostAddress from(QStringLiteral("127.0.0.%1").arg(2 + i % flood_hosts));
            QObject::connect(s, &QTcpSocket::connected, [s] { s->write("10+wrong"); });
            QObject::connect(s, &QTcpSocket::readyRead, [this, s] {
                answers += s->readAll().count("no");
                s->write("10+wrong");
            });
            QObject::connect(s, &QTcpSocket::disconnected, [this, s, from] {
                ++closed;
                QTimer::singleShot(0, s, [this, s, from] { connect(*s, from); });
            });
            connect(*s, from);
            sockets.push_back(std::move(socket));
        }
        QEventLoop loop;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        QTimer::singleShot(left, &loop, &QEventLoop::quit);
        loop.exec();
        // Only the closings by the server count.
        for (const auto& socket : sockets) socket->disconnect();
    }

    std::atomic<long> answers = 0;
    std::atomic<long> closed = 0;

private:
    void connect(QTcpSocket& socket, const QHostAddress& from) {
        socket.abort();
        socket.bind(from);
        socket.connectToHost(QHostAddress::LocalHost, port_);
    }

    quint16 port_;
};

// Fresh connections from 127.0.0.1, one every confirm_spacing until `until`,
// each timed from its connection to its "yes".
std::vector<double> confirm_repeatedly(quint16 port, Clock::time_point until, QString& failure) {
    std::vector<double> waits_ms;
    while (Clock::now() < until) {
        std::this_thread::sleep_for(confirm_spacing);
        const auto start = std::chrono::steady_clock::now();
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (!socket.waitForConnected(5000) || exchange(socket, "10+bench", 3) != "yes") {
            failure = QStringLiteral("a right password was not confirmed during the flood");
            break;
        }
        waits_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    return waits_ms;
}

// The relay's on codes during a flood from `start` to `end`: how late each went
// out after its second, and the whole seconds inside the flood without one.
struct OnCodeLateness {
    OnCodeLateness(Clock::time_point flood_start, Clock::time_point flood_end)
        : start(flood_start), end(flood_end) {}

    Clock::time_point start;
    Clock::time_point end;
    std::vector<double> lateness_ms;
    std::set<qint64> seconds_with_on_code;

    void note(const QString& code, const QDateTime& handled_second) {
        const auto now = Clock::now();
        if (code != QStringLiteral("on") || now < start || now > end) return;
        const qint64 due_ms = handled_second.toMSecsSinceEpoch();
        seconds_with_on_code.insert(due_ms / 1000);
        const auto now_ms = std::chrono::duration<double, std::milli>(now.time_since_epoch()).count();
        lateness_ms.push_back(now_ms - static_cast<double>(due_ms));
    }

    void report(benchmark::State& bench) const {
        const auto whole_seconds = [](Clock::time_point moment) {
            return std::chrono::duration_cast<std::chrono::seconds>(moment.time_since_epoch()).count();
        };
        long missed = 0;
        for (qint64 s = whole_seconds(start) + 1; s < whole_seconds(end); ++s)
            missed += !seconds_with_on_code.contains(s);
        bench.counters["on_late_p50_ms"] = quantile(lateness_ms, 0.5);
        bench.counters["on_late_p99_ms"] = quantile(lateness_ms, 0.99);
        bench.counters["on_late_max_ms"] = largest(lateness_ms);
        bench.counters["seconds_missed"] = static_cast<double>(missed);
    }
};

void relay_lateness_under_password_flood(benchmark::State& bench) {
    for (auto _ : bench) {
        RingingSession* ringing = nullptr;
        const auto flood_start = Clock::now() + std::chrono::seconds(1);
        const auto flood_end = flood_start + flood_length;
        OnCodeLateness on_codes(flood_start, flood_end);
        RingingProgram program(
            [&](const QString& code) { on_codes.note(code, ringing->handled_second); });
        ringing = &program.ringing;
        const quint16 port = program.remote.ports().command;

        std::atomic<bool> done = false;
        QString failure;
        std::vector<double> confirm_ms;
        Flood flood(port);
        // A thread of Qt's own, for its event loop.
        std::unique_ptr<QThread> flooding(QThread::create([&] {
            std::this_thread::sleep_until(flood_start);
            flood.run(flood_end);
        }));
        flooding->start();
        std::thread confirming([&] {
            std::this_thread::sleep_until(flood_start);
            confirm_ms = confirm_repeatedly(port, flood_end, failure);
            flooding->wait();
            done = true;
        });
        program.run_until(done);
        confirming.join();

        if (!failure.isEmpty()) bench.SkipWithError(failure.toStdString().c_str());
        on_codes.report(bench);
        bench.counters["on_codes"] = static_cast<double>(on_codes.lateness_ms.size());
        bench.counters["checks_answered"] = static_cast<double>(flood.answers);
        bench.counters["flood_closed"] = static_cast<double>(flood.closed);
        bench.counters["yes_p50_ms"] = quantile(confirm_ms, 0.5);
        bench.counters["yes_max_ms"] = largest(confirm_ms);
    }
}
BENCHMARK(relay_lateness_under_password_flood)->Iterations(1)->Unit(benchmark::kSecond);

// ---- Floods from plain sockets ----

constexpr auto flood_length_each = std::chrono::seconds(12);
constexpr auto confirm_every = std::chrono::milliseconds(100);
constexpr int idle_connections = 2000;
constexpr int idle_per_host = 8;
constexpr size_t churn_held_per_host = 40;
constexpr int repeated_floods = 30;
constexpr int repeated_flood_connections = 400;
constexpr size_t chunk_bytes = 1 << 20;

struct Ports {
    quint16 sound, file, command, speech_text, speech_repeat;
    std::array<quint16, 5> all() const { return {sound, file, command, speech_text, speech_repeat}; }
};

// What a flood did, counted by its threads.
struct FloodCounts {
    std::atomic<long> checks_answered = 0;
    std::atomic<long> connects = 0;
    std::atomic<long> refused = 0;  // connects that failed, or closings by the server
    std::atomic<long> bytes_sent = 0;
};

// One flood: `threads` threads each running `body(thread, until)`.
struct FloodKind {
    int threads;
    std::function<void(int thread, const Ports& ports, Clock::time_point until, FloodCounts& counts)>
        body;
};

// A new address for every wrong check, one check per connection.
void fresh_address_checks(int thread, const Ports& ports, Clock::time_point until,
                          FloodCounts& counts) {
    for (quint32 n = static_cast<quint32>(thread);; n += 8) {
        if (Clock::now() >= until) return;
        const int fd = connect_from(loopback_address(1 + (n >> 16), n & 0xffff), ports.command);
        ++counts.connects;
        if (fd < 0) {
            ++counts.refused;
            continue;
        }
        if (send_all(fd, "10+wrong", 8) && receive(fd, 2) == "no") ++counts.checks_answered;
        reset(fd);
    }
}

// Runs `send_one` on a connection from `from` to `port` as long as it holds, and
// connects again when the server closes it.
void keep_sending(quint32 from, quint16 port, Clock::time_point until, FloodCounts& counts,
                  const std::string& chunk) {
    while (Clock::now() < until) {
        const int fd = connect_from(from, port);
        ++counts.connects;
        if (fd < 0) {
            ++counts.refused;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            continue;
        }
        while (Clock::now() < until && send_all(fd, chunk.data(), chunk.size())) {
            counts.bytes_sent += static_cast<long>(chunk.size());
            if (closed_by_peer(fd)) break;
        }
        if (Clock::now() < until) ++counts.refused;
        reset(fd);
    }
}

// "10+10+10+..." on the command port without a password.
void plus_stream(int thread, const Ports& ports, Clock::time_point until, FloodCounts& counts) {
    std::string chunk;
    while (chunk.size() < chunk_bytes) chunk += "10+";
    keep_sending(loopback_address(20, static_cast<quint32>(thread)), ports.command, until, counts,
                 chunk);
}

// 1 MiB chunks without a password on each of the five ports, as fast as they go.
void unconfirmed_chunks(int thread, const Ports& ports, Clock::time_point until,
                        FloodCounts& counts) {
    keep_sending(loopback_address(21, static_cast<quint32>(thread)),
                 ports.all()[static_cast<size_t>(thread) % 5], until, counts,
                 std::string(chunk_bytes, 'x'));
}

// Connections closed as soon as they are made, far beyond the caps: each
// thread's host first holds churn_held_per_host connections, and then connects
// and resets as fast as it can.
void churn(int thread, const Ports& ports, Clock::time_point until, FloodCounts& counts) {
    const auto ports_all = ports.all();
    const quint32 host = loopback_address(22, static_cast<quint32>(thread));
    std::vector<int> held;
    for (size_t i = 0; i < churn_held_per_host; ++i) {
        const int fd = connect_from(host, ports_all[i % 5]);
        if (fd >= 0) held.push_back(fd);
    }
    for (size_t n = 0; Clock::now() < until; ++n) {
        const int fd = connect_at_once_from(host, ports_all[n % 5]);
        ++counts.connects;
        if (fd < 0) {
            ++counts.refused;
            continue;
        }
        reset(fd);
    }
    for (const int fd : held) reset(fd);
}

// idle_connections held without a word, idle_per_host per address.
void idle(int thread, const Ports& ports, Clock::time_point until, FloodCounts& counts) {
    if (thread != 0) return;
    std::vector<int> open;
    const auto ports_all = ports.all();
    for (int i = 0; i < idle_connections && Clock::now() < until; ++i) {
        const int fd = connect_from(loopback_address(23, static_cast<quint32>(i / idle_per_host)),
                                    ports_all[static_cast<size_t>(i) % 5]);
        ++counts.connects;
        if (fd < 0)
            ++counts.refused;
        else
            open.push_back(fd);
    }
    std::this_thread::sleep_until(until);
    for (const int fd : open) {
        counts.refused += closed_by_peer(fd);
        reset(fd);
    }
}

// A right password from a fresh address every confirm_every until `until`,
// each timed from its connect to its "yes".
void confirm_from_fresh_addresses(quint16 port, Clock::time_point until,
                                  std::vector<double>& waits_ms, long& unanswered) {
    for (quint32 n = 1; Clock::now() < until; ++n) {
        std::this_thread::sleep_for(confirm_every);
        const auto start = std::chrono::steady_clock::now();
        const int fd = connect_from(loopback_address(254, n), port, 5000);
        if (fd < 0 || !send_all(fd, "10+bench", 8) || receive(fd, 3) != "yes") {
            ++unanswered;
        } else {
            waits_ms.push_back(std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
        }
        if (fd >= 0) reset(fd);
    }
}

void ringing_under_flood(benchmark::State& bench, const FloodKind& kind) {
    raise_descriptor_limit();
    for (auto _ : bench) {
        RingingSession* ringing = nullptr;
        const auto flood_start = Clock::now() + std::chrono::seconds(1);
        const auto flood_end = flood_start + flood_length_each;
        OnCodeLateness on_codes(flood_start, flood_end);
        RingingProgram program(
            [&](const QString& code) { on_codes.note(code, ringing->handled_second); });
        ringing = &program.ringing;
        const Ports ports{program.remote.ports().sound, program.remote.ports().file,
                          program.remote.ports().command, program.remote.ports().speech_text,
                          program.remote.ports().speech_repeat};

        std::atomic<bool> done = false;
        std::atomic<double> peak_rss = 0;
        double idle_rss = -1;
        FloodCounts counts;
        std::vector<double> confirm_ms;
        long unanswered = 0;
        std::vector<std::thread> flooding;
        std::thread measuring([&] {
            std::this_thread::sleep_until(flood_start - std::chrono::milliseconds(100));
            idle_rss = rss_mb();
            for (int t = 0; t < kind.threads; ++t) {
                flooding.emplace_back([&, t] {
                    std::this_thread::sleep_until(flood_start);
                    kind.body(t, ports, flood_end, counts);
                });
            }
            std::thread sampling([&] {
                while (Clock::now() < flood_end) {
                    peak_rss = std::max(peak_rss.load(), rss_mb());
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                }
            });
            std::this_thread::sleep_until(flood_start);
            confirm_from_fresh_addresses(ports.command, flood_end, confirm_ms, unanswered);
            for (auto& thread : flooding) thread.join();
            sampling.join();
            done = true;
        });
        program.run_until(done);
        measuring.join();

        const double seconds = std::chrono::duration<double>(flood_length_each).count();

        on_codes.report(bench);
        bench.counters["yes_p50_ms"] = quantile(confirm_ms, 0.5);
        bench.counters["yes_p99_ms"] = quantile(confirm_ms, 0.99);
        bench.counters["yes_never"] = static_cast<double>(unanswered);
        bench.counters["rss_idle_mb"] = idle_rss;
        bench.counters["rss_peak_mb"] = peak_rss.load();
        bench.counters["connects_per_s"] = static_cast<double>(counts.connects) / seconds;
        bench.counters["refused"] = static_cast<double>(counts.refused);
        bench.counters["checks_answered"] = static_cast<double>(counts.checks_answered);
        bench.counters["sent_mb_per_s"] = static_cast<double>(counts.bytes_sent) / seconds / 1e6;
    }
}

// One flood of repeated_flood_connections wrong passwords, each from an address
// of its own (127.<block>.x.y), each answered or given up on before all close.
void wrong_password_flood(quint16 port, quint32 block, long& answered) {
    std::vector<int> open;
    for (int i = 0; i < repeated_flood_connections; ++i) {
        const int fd = connect_from(loopback_address(block, static_cast<quint32>(i)), port, 5000);
        if (fd < 0) continue;
        if (send_all(fd, "10+wrong", 8)) open.push_back(fd);
        else reset(fd);
    }
    for (const int fd : open) {
        answered += receive(fd, 2) == "no";
        reset(fd);
    }
}

void memory_after_repeated_password_floods(benchmark::State& bench) {
    raise_descriptor_limit();
    for (auto _ : bench) {
        RingingProgram program([](const QString&) {});
        const quint16 port = program.remote.ports().command;
        std::atomic<bool> done = false;
        double idle_rss = -1, after_first = -1, after_last = -1, highest_after = -1;
        long answered = 0;
        std::vector<double> flood_seconds;
        std::atomic<double> peak_rss = 0;
        std::thread sampling([&] {
            while (!done) {
                peak_rss = std::max(peak_rss.load(), rss_mb());
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        std::thread flooding([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            idle_rss = rss_mb();
            for (int f = 0; f < repeated_floods; ++f) {
                const auto start = std::chrono::steady_clock::now();
                wrong_password_flood(port, 100 + static_cast<quint32>(f), answered);
                flood_seconds.push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                // The server's side of the closings settles.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                const double rss = rss_mb();
                if (f == 0) after_first = rss;
                after_last = rss;
                highest_after = std::max(highest_after, rss);
            }
            done = true;
        });
        program.run_until(done);
        flooding.join();
        sampling.join();

        bench.counters["rss_idle_mb"] = idle_rss;
        bench.counters["rss_after_first_mb"] = after_first;
        bench.counters["rss_after_last_mb"] = after_last;
        bench.counters["rss_highest_after_mb"] = highest_after;
        bench.counters["rss_peak_mb"] = peak_rss.load();
        bench.counters["checks_answered"] = static_cast<double>(answered);
        bench.counters["flood_s_p50"] = quantile(flood_seconds, 0.5);
        bench.counters["flood_s_max"] = largest(flood_seconds);
    }
}
BENCHMARK(memory_after_repeated_password_floods)->Iterations(1)->Unit(benchmark::kSecond);


BENCHMARK_CAPTURE(ringing_under_flood, new_address_per_check,
                  FloodKind{8, fresh_address_checks})
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ringing_under_flood, plus_stream, FloodKind{4, plus_stream})
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ringing_under_flood, unconfirmed_chunks,
                  FloodKind{5, unconfirmed_chunks})
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ringing_under_flood, connection_churn, FloodKind{4, churn})
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(ringing_under_flood, idle_connections, FloodKind{1, idle})
    ->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
