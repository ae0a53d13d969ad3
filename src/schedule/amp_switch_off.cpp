#include "schedule/amp_switch_off.h"

#include "core/main_window.h"
#include "core/program_state.h"
#include "schedule/ringing_session.h"
#include "sound/relay.h"
#include "sound/transport.h"

namespace {

int second_of_day(const QTime& time) { return time.msecsSinceStartOfDay() / 1000; }

// A row still to ring whose lead time has already switched the amplifier on:
// switching off now would leave that bell silent.
bool amplifier_needed_ahead(const ProgramState& state, int second) {
    if (state.amp_lead_seconds <= 0) return false;
    // Rows lie on the day of the tick: a lead reaching past midnight finds none there.
    const int last = static_cast<int>(
        qMin<qint64>(qint64{second} + state.amp_lead_seconds, TimetableIndex::seconds_per_day));
    for (const int row : state.timetable_index.rows_between(second + 1, last))
        if (state.timetable_days.at(state.timetable_weekday, row) == u"是") return true;
    return false;
}

}  // namespace

void switch_off(RingingSession& ringing, const QDateTime& second) {
    MainWindow& window = ringing.window();
    ProgramState& state = window.state();
    if (state.amp_held_on != 0) return;
    if (!amplifier_needed_ahead(state, second_of_day(second.time()))) {
        send_relay_off(window);
        send_relay_query(window);
    }
    stop_all_playback(window);
}

void switch_off_when_passed(RingingSession& ringing) {
    const QDateTime& handled = ringing.handled_second;
    const QDateTime& off = ringing.window().state().amp_off_time;
    if (handled.isValid() && off.isValid() && off < handled.addSecs(1)) switch_off(ringing, handled);
}
