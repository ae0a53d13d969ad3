#include "schedule/clock_tick.h"

#include <QLabel>
#include <QList>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/date_time_text.h"
#include "platform/second_ticker.h"
#include "schedule/weekday_override.h"
#include "sound/playback_session.h"
#include "sound/weather.h"

namespace {

const QTime weather_request_time(6, 23, 0);
constexpr int override_end_delay_seconds = 60;

QDateTime whole_second(const QDateTime& moment) {
    const QTime time = moment.time();
    return QDateTime(moment.date(), QTime(time.hour(), time.minute(), time.second()));
}

class ClockTick final : public QObject {
public:
    ClockTick(PlaybackSession& playback, WeatherSession& weather, ClockSync sync_clock)
        : QObject(&playback.window()),
          playback_(playback),
          weather_(weather),
          window_(playback.window()),
          sync_clock_(std::move(sync_clock)) {}

    QCoro::Task<> tick(QDateTime second);

private:
    bool evaluates(const QDateTime& second);
    QCoro::Task<> evaluate(QDateTime second);
    void show_time(const QDateTime& second) {
        window_.ui.画板1->setText(date_time_text::format_time(second.time()));
    }
    void request_weather(const QDateTime& second) {
        if (second == QDateTime(second.date(), weather_request_time)) fetch_weather(weather_);
    }
    void end_override_after_last_row(const QDateTime& second);
    QCoro::Task<> run_due_tasks(QDateTime moment);

    PlaybackSession& playback_;
    WeatherSession& weather_;
    MainWindow& window_;
    ClockSync sync_clock_;
    bool waiting_ = false;         // a tick is waiting for the clock sync
    QList<QDateTime> passed_;      // the seconds handed over meanwhile, in order
    QDateTime evaluated_through_;  // the last second such a tick compared its tasks with
};

QCoro::Task<> ClockTick::tick(QDateTime second) {
    show_time(second);
    if (waiting_) {
        // Evaluated when the sync ends; beyond the ticker's catch-up limit a
        // second is too late, as it would be for the ticker itself.
        if (passed_.size() == SecondTicker::catch_up_limit) passed_.removeFirst();
        passed_.append(second);
        co_return;
    }
    if (!evaluates(second)) co_return;
    co_await evaluate(second);
    while (!passed_.isEmpty()) {
        const QDateTime late = passed_.takeFirst();
        // The tasks after the sync have been compared with that second already.
        if (late != evaluated_through_) co_await evaluate(late);
    }
}

QCoro::Task<> ClockTick::evaluate(QDateTime second) {
    request_weather(second);
    end_override_after_last_row(second);
    co_await run_due_tasks(second);
}

bool ClockTick::evaluates(const QDateTime& second) {
    if (evaluated_through_.isValid()) {
        if (second <= evaluated_through_) return false;
        evaluated_through_ = QDateTime();
    }
    return true;
}

void ClockTick::end_override_after_last_row(const QDateTime& second) {
    const ProgramState& state = window_.state();
    if (state.timetable_row_count <= 0) return;
    const QTime last =
        date_time_text::parse_time(state.timetable_times.at(state.timetable_row_count));
    // The last row is the latest of the day; from 23:59:00 on, its minute after falls tomorrow.
    if (last.isValid() &&
        second == QDateTime(second.date(), last).addSecs(override_end_delay_seconds))
        end_weekday_override(window_);
}

QCoro::Task<> ClockTick::run_due_tasks(QDateTime moment) {
    const int n = window_.state().task_events.size();
    bool waited = false;
    for (int task = 1; task <= n; ++task) {
        if (!system_task_due(window_.state(), task, moment)) continue;
        QCoro::Task<> run = run_system_task(playback_, task, sync_clock_);
        if (run.isReady()) continue;
        waiting_ = true;
        co_await run;
        waiting_ = false;
        waited = true;
        moment = whole_second(window_.services().clock.now());
    }
    if (waited) evaluated_through_ = moment;
}

}  // namespace

void wire_clock_tick(PlaybackSession& playback, WeatherSession& weather, ClockSync sync_clock) {
    MainWindow& window = playback.window();
    auto* clock_tick = new ClockTick(playback, weather, std::move(sync_clock));
    window.时钟2->set_handler([clock_tick](const QDateTime& second) { clock_tick->tick(second); });
}
