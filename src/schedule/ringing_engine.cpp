#include "schedule/ringing_engine.h"

#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "platform/date_time_text.h"
#include "platform/second_ticker.h"
#include "schedule/amp_switch_off.h"
#include "schedule/bell_entry.h"
#include "schedule/ringing_session.h"
#include "schedule/weekday_override.h"
#include "sound/relay.h"

#include <span>

namespace {

constexpr int rows_not_rung_colour = 12607488;
constexpr int rung_row_colour = 255;

int second_of_day(const QTime& time) { return time.msecsSinceStartOfDay() / 1000; }

// Both moments in the same second of the same day (what comparing their texts
// to the second gives).
bool same_second(const QDateTime& moment, const QDateTime& second) {
    return moment.isValid() && moment.date() == second.date() &&
           second_of_day(moment.time()) == second_of_day(second.time());
}

bool rings_today(const ProgramState& state, int row) {
    return state.timetable_days.at(state.timetable_weekday, row) == u"是";
}

void ring_row(RingingSession& ringing, int row) {
    MainWindow& window = ringing.window();
    ProgramState& state = window.state();
    GridControl* grid = window.ui.高级表格1;
    grid->set_background(1, 0, state.timetable_row_count, 1, rows_not_rung_colour);
    grid->set_background(row, 0, row, 1, rung_row_colour);
    grid->move_cursor(row, 0);
    state.last_rung_row = row;
    ring_entry(ringing, state.timetable_bells.at(row));
}

void power_on(RingingSession& ringing) {
    send_relay_on(ringing.window());
    send_relay_query(ringing.window());
}

}  // namespace

void ring_entry(RingingSession& ringing, const QString& entry) {
    ringing.entry = play_entry(ringing, entry);
}

void ringing_tick(RingingSession& ringing, const QDateTime& second) {
    ProgramState& state = ringing.window().state();
    ringing.handled_second = second;
    if (state.weekday_override == 0)
        state.timetable_weekday = date_time_text::weekday_of(second.date());
    show_timetable_weekday(ringing.window());
    // w, the second whose rows get their on code, is reckoned on the wall clock
    // as the timetable's times are. Rows lie on the day of the tick's second: a w
    // on another day matches none.
    const int s = second_of_day(second.time());
    const qint64 w = qint64{s} + state.amp_lead_seconds;

    // The rows due now and those due at w are taken in row order, a row due at
    // both ringing before its on code goes out.
    const std::span<const int> ring = state.timetable_index.rows_at(s);
    const std::span<const int> lead = w >= 0 && w < TimetableIndex::seconds_per_day
                                          ? state.timetable_index.rows_at(static_cast<int>(w))
                                          : std::span<const int>();
    auto r = ring.begin();
    auto l = lead.begin();
    while (r != ring.end() || l != lead.end()) {
        const bool ring_next = l == lead.end() || (r != ring.end() && *r <= *l);
        const int row = ring_next ? *r : *l;
        if (r != ring.end() && *r == row) {
            ++r;
            if (rings_today(state, row)) ring_row(ringing, row);
        }
        if (l != lead.end() && *l == row) {
            ++l;
            if (rings_today(state, row)) power_on(ringing);
        }
    }

    // While an entry has yet to set its own switch-off time, the one in
    // amp_off_time belongs to a bell that entry has already stopped.
    if (same_second(state.amp_off_time, second) && !ringing.entry_running())
        switch_off(ringing, second);
}

void wire_ringing_engine(RingingSession& ringing) {
    ringing.window().时钟1->set_handler(
        [&ringing](const QDateTime& second) { ringing_tick(ringing, second); });
}
