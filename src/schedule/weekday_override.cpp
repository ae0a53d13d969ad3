/*
 * Lets one of seven tick items stand in for today's weekday in the timetable. override_weekday
 * walks all seven items, unticking every other day and toggling the chosen one. That one flips
 * between an override and today's real weekday from the platform clock. end_weekday_override
 * clears the flag and the ticks, and show_timetable_weekday writes the weekday in force onto 周态.
 */
#include "schedule/weekday_override.h"

#include <array>
#include <utility>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/date_time_text.h"

namespace {

// The seven items with the Weekday (1 = Sunday) each puts in force.
std::array<std::pair<QAction*, int>, 7> override_items(MainWindow& window) {
    auto& ui = window.ui;
    // Weekday numbers run from 1 = Sunday to 7 = Saturday, so Monday is 2.
    return {{{ui.action_override_monday, 2},
             {ui.action_override_tuesday, 3},
             {ui.action_override_wednesday, 4},
             {ui.action_override_thursday, 5},
             {ui.action_override_friday, 6},
             {ui.action_override_saturday, 7},
             {ui.action_override_sunday, 1}}};
}

void override_weekday(MainWindow& window, int weekday) {
    ProgramState& state = window.state();
    // Wednesday (4) not ticked: the others lose their ticks, Wednesday is ticked, weekday_override
    // becomes 1 and timetable_weekday 4. Choosing Wednesday again unticks it and restores today's
    // weekday, with weekday_override 0.
    for (auto [item, day] : override_items(window)) {
        if (day != weekday) {
            item->setChecked(false);
        } else if (item->isChecked()) {
            item->setChecked(false);
            state.timetable_weekday =
                date_time_text::weekday_of(window.services().clock.now().date());
            state.weekday_override = 0;
        } else {
            item->setChecked(true);
            state.weekday_override = 1;
            state.timetable_weekday = day;
        }
    }
}

}  // namespace

void override_monday(MainWindow& window) { override_weekday(window, 2); }
void override_tuesday(MainWindow& window) { override_weekday(window, 3); }
void override_wednesday(MainWindow& window) { override_weekday(window, 4); }
void override_thursday(MainWindow& window) { override_weekday(window, 5); }
void override_friday(MainWindow& window) { override_weekday(window, 6); }
void override_saturday(MainWindow& window) { override_weekday(window, 7); }
void override_sunday(MainWindow& window) { override_weekday(window, 1); }

void end_weekday_override(MainWindow& window) {
    window.state().weekday_override = 0;
    for (const auto& entry : override_items(window)) entry.first->setChecked(false);
}

void show_timetable_weekday(MainWindow& window) {
    // Sunday comes first, so texts[weekday - 1] matches the 1 = Sunday numbering.
    static constexpr std::array<const char16_t*, 7> texts{
        u"本日执行周日打铃", u"本日执行周一打铃", u"本日执行周二打铃", u"本日执行周三打铃",
        u"本日执行周四打铃", u"本日执行周五打铃", u"本日执行周六打铃"};
    const int weekday = window.state().timetable_weekday;
    if (weekday < 1 || weekday > 7) return;
    QLabel* board = window.ui.周态;
    board->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    board->setContentsMargins(2, 2, 0, 0);
    board->setText(QString::fromUtf16(texts[weekday - 1]));
}
