/*
 * Keeps the forecast line in the program state and on label 标签3, fetches it through the session,
 * and reads it aloud on request. fetch_weather decides whether a fetch is due and then awaits the
 * session's fetch. speak_weather awaits that before it hands the line to the speech engine.
 * wire_weather installs a filter on 标签3 that runs speak_weather on a double-click.
 * weather_fetch_date and forecast_line together decide whether today's fetch has already been
 * done.
 */
#include "sound/weather.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/pinyin.h"
#include "sound/weather_session.h"

namespace {

QString today_text(MainWindow& window) {
    return window.services().clock.now().date().toString(QStringLiteral("yy-MM-dd"));
}

// Belongs to the session, so that it goes with it.
class WeatherLabelEvents final : public QObject {
public:
    explicit WeatherLabelEvents(WeatherSession& weather) : QObject(&weather), weather_(weather) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        MainWindow& window = weather_.window();
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            QToolTip::showText(move->globalPosition().toPoint(),
                               QStringLiteral("双击鼠标,可语音播报"), window.ui.标签3);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            // Any speech already under way is stopped before the forecast is handed over.
            if (window.state().speech_engine) window.state().speech_engine->stop();
            speak_weather(weather_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    WeatherSession& weather_;
};

}  // namespace

void compose_weather_url(MainWindow& window) {
    ProgramState& state = window.state();
    // The city goes in as pinyin, with weather_homophone appended directly after it and no
    // separator.
    state.weather_url = QStringLiteral("http://") + window.services().install.weather_host +
                        QStringLiteral("/index.php?c=code&id=11&icon=2&py=") +
                        pinyin::of(state.weather_city) + state.weather_homophone;
}

void set_forecast_line(MainWindow& window, const QString& line) {
    window.state().forecast_line = line;
    window.ui.标签3->setText(line);
}

QCoro::Task<> fetch_weather(WeatherSession& weather) {
    // While a fetch runs, the date check is skipped, and the call only waits for that fetch.
    if (!weather.running()) {
        MainWindow& window = weather.window();
        ProgramState& state = window.state();
        const QString today = today_text(window);
        if (!state.forecast_line.isEmpty() && state.weather_fetch_date == today) co_return;
        // Stored before any network access: a failed fetch is not retried today
        // while the line is still there.
        state.weather_fetch_date = today;
    }
    co_await weather.fetch();
}

QCoro::Task<int> speak_weather(WeatherSession& weather) {
    co_await fetch_weather(weather);
    MainWindow& window = weather.window();
    const QString& line = window.state().forecast_line;
    SpeechEngine* engine = window.state().speech_engine.get();
    // With no line (nothing fetched, or a page that gave no forecast) or no speech engine, the
    // result is 0 and nothing is spoken.
    if (line.isEmpty() || !engine) co_return 0;
    engine->speak(QStringLiteral("下面 ") + window.ui.透明标签3->text() +
                  QStringLiteral("开始播报天气预报： ") + line +
                  QStringLiteral("  天气预报播报完毕"));
    co_return 1;
}

void wire_weather(WeatherSession& weather) {
    QLabel* label = weather.window().ui.标签3;
    label->setMouseTracking(true);
    label->installEventFilter(new WeatherLabelEvents(weather));
}
