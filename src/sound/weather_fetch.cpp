#include "sound/weather_fetch.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/http_get.h"
#include "platform/reachability.h"
#include "platform/text.h"
#include "sound/weather_page.h"

namespace {

// Name resolution, the 300 ms reachability limit, the page and the 200 ms wait
// stay within 3 s, so a slow network never holds up a bell.
constexpr ProbeLimits probe_limits{1000, 300};
constexpr int page_limit_ms = 1500;
// The real page is tens of kB; a larger reply is no forecast and would hold up
// the GUI thread while the patterns run over it.
constexpr qint64 page_size_limit = 1024 * 1024;
constexpr int settle_ms = 200;

}  // namespace

WeatherFetch::WeatherFetch(MainWindow& window) : QObject(&window), window_(window) {}

WeatherFetch* WeatherFetch::running(MainWindow& window) {
    return window.findChild<WeatherFetch*>(QString(), Qt::FindDirectChildrenOnly);
}

void WeatherFetch::when_done(std::function<void()> done) {
    if (done) waiting_.push_back(std::move(done));
}

void WeatherFetch::start() {
    PlatformServices& services = window_.services();
    probe_host(services.install.weather_probe_host, probe_limits, services.scheduler, this,
               [this](bool reachable) {
                   if (reachable)
                       get_page();
                   else
                       finish();
               });
}

void WeatherFetch::get_page() {
    http_get(window_.state().weather_url, page_limit_ms, page_size_limit,
             window_.services().scheduler, this,
             [this](const QByteArray& body) {
                 window_.services().scheduler.after(settle_ms, this,
                                                    [this, body] { read_page(body); });
             });
}

void WeatherFetch::read_page(const QByteArray& body) {
    const qsizetype zero = body.indexOf('\0');
    const QByteArray page = zero < 0 ? body : body.left(zero);
    if (!page.isEmpty()) {
        if (const auto line = weather_page::forecast_line(page))
            window_.ui.标签3->setText(text::from_gbk(*line));
    }
    finish();
}

void WeatherFetch::finish() {
    // Out of the window at once, so a caller woken below may start a new fetch;
    // deleted later because a socket may still be inside its own signal.
    setParent(nullptr);
    deleteLater();
    const auto waiting = std::move(waiting_);
    for (const auto& done : waiting) done();
}
