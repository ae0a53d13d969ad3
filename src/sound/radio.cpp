/*
 * Starts the radio stations of station_urls and station_names, both looked up by a 1-based station
 * number. Both functions announce the request, set playback_kind to station, show the station's
 * caption and pass its URL to start_medium. Only play_timetable_station stops other playback and
 * switches to the radio look first.
 */
#include "sound/radio.h"

#include "core/main_window.h"
#include "core/program_state.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"

#include <QLabel>

namespace {

QString station_caption(const ProgramState& state, int station) {
    return state.station_names.at(station) + QStringLiteral("-播电台");
}

}  // namespace

void play_timetable_station(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    const int station = state.timetable_station;
    if (!state.station_urls.contains(station)) return;
    playback.announce_request();
    stop_all_playback(window);
    show_radio_playing(window);
    state.playback_kind = PlaybackKind::station;
    window.ui.当前歌曲->setText(station_caption(state, station));
    start_medium(window, state.station_urls.at(station));
}

void next_station(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    const int count = state.station_urls.size();
    // Wraps after the last station: with 3 stations a cursor of 3 gives 1 and a cursor of 1 gives
    // 2; with no stations it gives cursor + 1, which the check below turns away.
    const int station = state.station_cursor == count && count > 0 ? 1 : state.station_cursor + 1;
    if (!state.station_urls.contains(station)) return;
    playback.announce_request();
    state.station_cursor = station;
    window.ui.当前歌曲->setText(station_caption(state, station));
    if (playback.stop_remote_sound) playback.stop_remote_sound();
    state.playback_kind = PlaybackKind::station;
    start_medium(window, state.station_urls.at(station));
}
