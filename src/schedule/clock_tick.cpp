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
    bool evaluating_ = false;  // a second is being evaluated (its clock sync may wait)
    QList<QDateTime> owed_;    // the seconds handed over meanwhile, oldest first
};

QCoro::Task<> ClockTick::tick(QDateTime second) {
    show_time(second);
    // Beyond the ticker's catch-up limit a second is too late, as it would be
    // for the ticker itself.
    if (owed_.size() == SecondTicker::catch_up_limit) owed_.removeFirst();
    owed_.append(second);
    if (evaluating_) co_return;  // the tick that evaluates goes on with it
    evaluating_ = true;
    while (!owed_.isEmpty()) co_await evaluate(owed_.takeFirst());
    evaluating_ = false;
}

QCoro::Task<> ClockTick::evaluate(QDateTime second) {
    request_weather(second);
    end_override_after_last_row(second);
    co_await run_due_tasks(second);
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
    for (int task = 1; task <= window_.state().task_events.size(); ++task) {
        if (system_task_due(window_.state(), task, moment)) {
            co_await run_system_task(playback_, task, sync_clock_);
        }
    }
}

}  // namespace

void wire_clock_tick(PlaybackSession& playback, WeatherSession& weather, ClockSync sync_clock) {
    MainWindow& window = playback.window();
    auto* clock_tick = new ClockTick(playback, weather, std::move(sync_clock));
    window.时钟2->set_handler([clock_tick](const QDateTime& second) { clock_tick->tick(second); });
}
