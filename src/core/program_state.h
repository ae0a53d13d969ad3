#pragma once

#include "core/play_modes.h"
#include "core/text_array.h"
#include "core/timetable_index.h"
#include "platform/speech_engine.h"

#include <QDateTime>
#include <QString>

#include <memory>

class MediaPlayer;

// The program-wide variables: one instance for the whole run, read and written
// on the GUI thread only. Members are declared in the order the exit routine
// releases them.
struct ProgramState {
    ProgramState();
    ~ProgramState();
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    PlaybackKind playback_kind = PlaybackKind::none;
    QString current_media_path;
    QString base_dir;
    MediaPlayer* player_controls = nullptr;  // 播放器1's controls, owned by the main window
    MediaPlayer* current_media = nullptr;    // 播放器1's current medium
    std::unique_ptr<SpeechEngine> speech_engine;
    QString relay_reply_buffer;
    QString relay_on_code;
    int weekday_override = 0;
    int timetable_weekday = 0;
    int track_index = 0;
    int last_rung_row = 0;
    int selected_grid_row = 0;
    QString music_list_file;
    int list_file_handle = 0;
    TextArray music_list_names;
    int relay_port = 0;
    QString relay_off_code;
    QString relay_query_code;
    QString relay_on_reply;
    QString relay_off_reply;
    QString remote_password;
    MusicOrder random_play = MusicOrder::none;
    int amp_lead_seconds = 0;
    int broadcast_seconds = 0;
    int timetable_station = 0;
    QString weather_city;
    QString weather_homophone;
    int timetable_running = 0;
    QString weather_url;
    TextArray task_events;
    TextArray task_repeats;
    TextArray task_dates;
    TextArray task_times;
    TextArray task_items;
    TextArray station_names;
    TextArray station_urls;
    TextArray bell_names;
    TextArray timetable_times;
    TextArray timetable_bells;
    TextArray2D timetable_days;  // [weekday 1..7][row 1..n]
    TimetableIndex timetable_index;  // made from timetable_times whenever they are loaded
    QString bell_name_listing;
    int timetable_row_count = 0;
    MediaPlayer* player_settings = nullptr;  // 播放器1's volume and mute
    int station_cursor = 0;
    TextArray music_list;
    QString weather_fetch_date;
    int music_window_open = 0;
    int amp_held_on = 0;
    int failed_track_count = 0;
    int tasks_modified = 0;
    QDateTime amp_off_time;  // invalid: the zero date-time, never equal to a real moment
    QString remote_speech_text;
    int editor_day_column = 0;
    int timetable_modified = 0;
    QString bell_cell_before;
    // Shown by the main window: 多功能条1's maximum and 标签3.
    int media_length = 0;   // whole seconds of the medium whose length was read last
    QString forecast_line;  // today's and tomorrow's weather, "" when there is none
    // A start-up or reload waits while another program holds sys.mdb locked.
    bool waiting_for_database = false;
    // Reloads run one at a time: one runs, and one more is asked for meanwhile.
    bool reload_running = false;
    bool reload_asked = false;
    bool reading_for_reload = false;  // a worker reads sys.mdb for it
    qint64 last_reload_start_ms = -1;  // on the steady clock; -1 before the first
};

// Creates the empty state holding the given speech engine.
std::unique_ptr<ProgramState> create_globals(std::unique_ptr<SpeechEngine> speech_engine);
// The exit routine: empties the object holders and the arrays; calling it again
// finds nothing left to release.
void release_globals(ProgramState& state);
