// 时钟1 on the real clock and timers for 30 s, with a timetable row due every
// second: how long after each second's boundary the player is told to play, and
// whether any second was missed or rung twice. Runs for half a minute of real time.

#include <benchmark/benchmark.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <map>
#include <vector>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/clock.h"
#include "platform/second_ticker.h"
#include "schedule/ringing_engine.h"
#include "schedule/ringing_session.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"
#include "support/scripted_media_player.h"
#include "support/temp_dir.h"
#include "support/timetable.h"

namespace {

constexpr int seconds_run = 30;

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
        std::sort(all.begin(), all.end());
        const auto quantile = [&all](double q) {
            return all.empty() ? -1.0 : all[static_cast<size_t>(q * (all.size() - 1) + 0.5)];
        };
        bench.counters["p50_ms"] = quantile(0.5);
        bench.counters["p99_ms"] = quantile(0.99);
        bench.counters["max_ms"] = all.empty() ? -1.0 : all.back();
        bench.counters["missed"] = missed;
        bench.counters["twice"] = twice;
        if (missed || twice) bench.SkipWithError("a second was missed or rung twice");
    }
}
BENCHMARK(real_ticker_one_row_a_second)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
