/*
 * Creates the one program state around a speech engine and empties it at exit. The player pointers
 * are set to null, not deleted, because the state does not own them.
 */
#include "core/program_state.h"

#include "platform/speech_engine.h"

ProgramState::ProgramState() = default;
ProgramState::~ProgramState() = default;

std::unique_ptr<ProgramState> create_globals(std::unique_ptr<SpeechEngine> speech_engine) {
    auto state = std::make_unique<ProgramState>();
    state->speech_engine = std::move(speech_engine);
    return state;
}

void release_globals(ProgramState& state) {
    state.player_controls = nullptr;
    state.current_media = nullptr;
    // Speech is stopped before its engine is destroyed. reset leaves the pointer null, so a second
    // call skips stop.
    if (state.speech_engine) state.speech_engine->stop();
    state.speech_engine.reset();
    state.music_list_names.clear();
    // Empties the task, station, bell, timetable and music arrays in one pass.
    for (TextArray* array : {&state.task_events, &state.task_repeats, &state.task_dates,
                             &state.task_times, &state.task_items, &state.station_names,
                             &state.station_urls, &state.bell_names, &state.timetable_times,
                             &state.timetable_bells, &state.music_list})
        array->clear();
    state.timetable_days.clear();
    state.timetable_index.clear();
    state.player_settings = nullptr;
}
