/*
 * Reads a local medium's length without playing it: probe_media_duration hands the work to a
 * worker through WorkBeside and awaits it through CallbackResult, while read_duration starts a
 * silent, paused mpv core, loads the file and waits for it to open.
 */
#include "platform/mpv_duration_probe.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>

#include <mpv/client.h>

#include <clocale>
#include <memory>

#include "platform/callback_result.h"
#include "platform/work_beside.h"

namespace {

constexpr int probe_limit_ms = 2000;

bool is_local_file(const QString& address) {
    const QUrl url(address);
    if (url.isValid() && url.scheme().size() > 1 && !url.isLocalFile()) return false;
    const QString path = url.isLocalFile() ? url.toLocalFile() : address;
    return QFileInfo(path).isFile();
}

// Waits for mpv's core: never on the GUI thread.
QString read_duration(const QString& address) {
    if (!is_local_file(address)) return QString();
    // The deleter ends the core on every return below, the early ones included.
    std::unique_ptr<mpv_handle, void (*)(mpv_handle*)> mpv(mpv_create(), [](mpv_handle* h) {
        if (h) mpv_terminate_destroy(h);
    });
    if (!mpv) return QString();
    // Opened paused, without sound or picture: only the header is read.
    mpv_set_option_string(mpv.get(), "ao", "null");
    mpv_set_option_string(mpv.get(), "vo", "null");
    mpv_set_option_string(mpv.get(), "pause", "yes");
    mpv_set_option_string(mpv.get(), "idle", "yes");
    mpv_set_option_string(mpv.get(), "config", "no");
    mpv_set_option_string(mpv.get(), "load-scripts", "no");
    mpv_set_option_string(mpv.get(), "ytdl", "no");
    if (mpv_initialize(mpv.get()) < 0) return QString();
    const QByteArray path = address.toUtf8();
    const char* command[] = {"loadfile", path.constData(), nullptr};
    if (mpv_command(mpv.get(), command) < 0) return QString();

    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < probe_limit_ms) {
        // Each wait gets only the time still left, so the loop stays within probe_limit_ms; a wait
        // that times out yields MPV_EVENT_NONE and the clock is checked again.
        const double left = (probe_limit_ms - waited.elapsed()) / 1000.0;
        const mpv_event* event = mpv_wait_event(mpv.get(), left > 0 ? left : 0);
        if (event->event_id == MPV_EVENT_END_FILE) return QString();
        if (event->event_id == MPV_EVENT_FILE_LOADED) {
            double seconds = 0;
            if (mpv_get_property(mpv.get(), "duration", MPV_FORMAT_DOUBLE, &seconds) < 0)
                return QString();
            // Three decimals: 187.5 seconds gives "187.500".
            return QString::number(seconds, 'f', 3);
        }
    }
    return QString();
}

}  // namespace

QCoro::Task<QString> probe_media_duration(QString address) {
    // mpv refuses to start under a numeric locale other than "C"; the locale is
    // the process's, so it is set here rather than on the worker.
    std::setlocale(LC_NUMERIC, "C");
    CallbackResult<QString> duration([&](CallbackResult<QString>::Done done) {
        WorkBeside<QString>::start([address] { return read_duration(address); }, std::move(done));
    });
    co_return co_await duration;
}
