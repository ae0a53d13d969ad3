/*
 * Offers two open-file dialogs and plays the chosen file as a single request. request_song stops
 * all playback, starts 时钟3 and the medium, then awaits after_start so the length is read once the
 * start wait is over.
 */
#include "sound/song_request.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/dialogs.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"

#include <QLabel>
#include <QTimer>

namespace {

constexpr int progress_period_ms = 100;

// Only the filter and the dialog name are set; the filter is turned from "name|patterns" pairs
// into file_dialog_filter's form.
FileDialogRequest song_dialog(const QString& name, const QString& windows_filter) {
    return {QString(), file_dialog_filter(windows_filter), QString(), name};
}

}  // namespace

const FileDialogRequest song_dialog_menu = song_dialog(
    QStringLiteral("通用对话框3"),
    QStringLiteral("音乐文件|*.MP3;*.WAV;*.WMA;*.midi;*.asf;*.wm;*.snd;*.au;*.mid|"
                   "电影文件|*.DAT;*.MPG;*.AVI;*.wmv;*.mpeg;*.m1v;*.mp2"));

const FileDialogRequest song_dialog_label = song_dialog(
    QStringLiteral("通用对话框1"),
    QStringLiteral("电影文件|*.DAT;*.MPG;*.AVI;*.wmv;*.mpeg;*.m1v;*.mp2;*.rmvb;*.rm;*.flv;*.mp4;*.3gp|"
                   "音乐文件|*.MP3;*.WAV;*.WMA;*.midi;*.asf;*.wm;*.snd;*.au;*.mid"));

QCoro::Task<> request_song(PlaybackSession& playback, FileDialogRequest dialog) {
    MainWindow& window = playback.window();
    const QString path = window.services().file_dialogs.open(&window, dialog);
    // A cancelled dialog returns an empty path, and nothing is announced or stopped.
    if (path.isEmpty()) co_return;
    playback.announce_request();
    ProgramState& state = window.state();
    // "/music/a.mp3" shows as "a.mp3".
    window.ui.当前歌曲->setText(path.mid(path.lastIndexOf(u'/') + 1));
    state.current_media_path = path;
    state.playback_kind = PlaybackKind::request;
    // Stopping also stops 时钟3, so the timer is started again only afterwards.
    stop_all_playback(window);
    window.时钟3->start(progress_period_ms);
    show_single_playing(window);
    // The ticket names this start; after_start reads the length only if no other medium has
    // started since.
    const quint64 ticket = start_medium(window, state.current_media_path);
    co_await after_start(window, ticket);
}
