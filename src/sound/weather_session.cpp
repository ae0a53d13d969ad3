#include "sound/weather_session.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/callback_result.h"
#include "platform/http_get.h"
#include "platform/next_signal.h"
#include "platform/reachability.h"
#include "platform/text.h"
#include "sound/weather.h"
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

WeatherSession::WeatherSession(MainWindow& window) : window_(window) {}

QCoro::Task<> WeatherSession::fetch() {
    if (running_) {
        co_await NextSignal(this, &WeatherSession::fetch_finished);
        co_return;
    }
    running_ = true;
    const QByteArray page = co_await read_page();
    if (!page.isEmpty()) {
        if (const auto line = weather_page::forecast_line(page))
            set_forecast_line(window_, text::from_gbk(*line));
    }
    // Free before the waiting callers go on, so that one of them may fetch again.
    running_ = false;
    Q_EMIT fetch_finished();
}

QCoro::Task<QByteArray> WeatherSession::read_page() {
    PlatformServices& services = window_.services();
    CallbackResult<bool> probe([&](auto done) {
        probe_host(services.install.weather_probe_host, probe_limits, services.scheduler, this,
                   std::move(done));
    });
    if (!co_await probe) co_return QByteArray();
    CallbackResult<QByteArray> get([&](auto done) {
        http_get(window_.state().weather_url, page_limit_ms, page_size_limit, services.scheduler, this,
                 std::move(done));
    });
    const QByteArray body = co_await get;
    co_await services.scheduler.delay(settle_ms, this);
    const qsizetype zero = body.indexOf('\0');
    co_return zero < 0 ? body : body.left(zero);
}
