#include "sound/weather.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/pinyin.h"
#include "sound/weather_fetch.h"

namespace {

QString today_text(MainWindow& window) {
    return window.services().clock.now().date().toString(QStringLiteral("yy-MM-dd"));
}

class WeatherLabelEvents final : public QObject {
public:
    explicit WeatherLabelEvents(MainWindow& window) : QObject(window.ui.标签3), window_(window) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            QToolTip::showText(move->globalPosition().toPoint(),
                               QStringLiteral("双击鼠标,可语音播报"), window_.ui.标签3);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            if (window_.state().speech_engine) window_.state().speech_engine->stop();
            speak_weather(window_);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    MainWindow& window_;
};

}  // namespace

void compose_weather_url(MainWindow& window) {
    ProgramState& state = window.state();
    state.weather_url = QStringLiteral("http://") + window.services().install.weather_host +
                        QStringLiteral("/index.php?c=code&id=11&icon=2&py=") +
                        pinyin::of(state.weather_city) + state.weather_homophone;
}

void fetch_weather(MainWindow& window, std::function<void()> done) {
    if (WeatherFetch* running = WeatherFetch::running(window)) {
        running->when_done(std::move(done));
        return;
    }
    ProgramState& state = window.state();
    const QString today = today_text(window);
    if (!window.ui.标签3->text().isEmpty() && state.weather_fetch_date == today) {
        if (done) done();
        return;
    }
    // Stored before any network access: a failed fetch is not retried today
    // while 标签3 still shows a line.
    state.weather_fetch_date = today;
    auto* fetch = new WeatherFetch(window);
    fetch->when_done(std::move(done));
    fetch->start();
}

void speak_weather(MainWindow& window, std::function<void(int spoken)> spoken) {
    fetch_weather(window, [&window, spoken = std::move(spoken)] {
        const QString line = window.ui.标签3->text();
        SpeechEngine* engine = window.state().speech_engine.get();
        int result = 0;
        if (!line.isEmpty() && engine) {
            engine->speak(QStringLiteral("下面 ") + window.ui.透明标签3->text() +
                          QStringLiteral("开始播报天气预报： ") + line +
                          QStringLiteral("  天气预报播报完毕"));
            result = 1;
        }
        if (spoken) spoken(result);
    });
}

void wire_weather(MainWindow& window) {
    window.ui.标签3->setMouseTracking(true);
    window.ui.标签3->installEventFilter(new WeatherLabelEvents(window));
}
