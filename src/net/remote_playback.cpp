/*
 * Starts what remote clients ask to play: the alarm file, a named bell file, or the spoken weather
 * forecast. The bell and the alarm both go through start_remote_medium. It marks the playback as a
 * bell, stops whatever plays, starts the progress timer and the medium, then reads the file's
 * length in the background.
 */
#include "net/remote_playback.h"

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/media_player.h"
#include "platform/text.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/weather.h"
#include "sound/weather_session.h"

#include <QLabel>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int progress_period_ms = 100;
constexpr int weather_switch_off_seconds = 25;

// The length of a new media item made for the path, once it is read, unless
// another medium has taken the player by then.
QCoro::Task<> show_probed_length(MainWindow& window, MediaPlayer& player, QString path,
                                 quint64 medium) {
    // The window and the player may be destroyed while the duration is read; the guarded pointers
    // show that after the await.
    const QPointer<MainWindow> alive_window(&window);
    const QPointer<MediaPlayer> alive_player(&player);
    const QString duration = co_await player.duration_of(path);
    // The ticket check drops a length that arrives after another medium has started on the player.
    if (!alive_window || !alive_player || alive_player->ticket() != medium) co_return;
    set_media_length(window, text::to_number(duration));
}

void start_remote_medium(MainWindow& window, const QString& path, const QString& song) {
    window.state().playback_kind = PlaybackKind::bell;
    window.ui.当前歌曲->setText(song);
    // The song label is set before stopping, and playback_kind before either.
    stop_all_playback(window);
    MediaPlayer* player = window.player();
    window.state().current_media = player;
    // With no player there is nothing to read a length from, so the length is shown as 0 at once.
    if (!player) set_media_length(window, 0);
    window.时钟3->start(progress_period_ms);
    const quint64 medium = start_medium(window, path);
    // The task is not awaited, so the medium plays while its length is still being read.
    if (player) show_probed_length(window, *player, path, medium);
}

}  // namespace

void remote_alarm(PlaybackSession& playback) {
    playback.announce_request();
    MainWindow& window = playback.window();
    start_remote_medium(window, window.state().base_dir + QStringLiteral("/铃声/警报.wma"),
                        QStringLiteral("警报"));
}

void remote_play_bell(PlaybackSession& playback, const QString& name) {
    playback.announce_request();
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    // The path is stored in the state before playback starts, which the alarm path does not do.
    state.current_media_path = bell_file_path(state.base_dir, name);
    start_remote_medium(window, state.current_media_path, name);
}

void remote_weather(WeatherSession& weather) {
    MainWindow& window = weather.window();
    stop_all_playback(window);
    // amp_off_time is the clock's current time plus weather_switch_off_seconds.
    window.state().amp_off_time = window.services().clock.now().addSecs(weather_switch_off_seconds);
    speak_weather(weather);  // what it gives is not used
}
