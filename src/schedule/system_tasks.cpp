/*
 * Decides when a system task falls due and carries out its action. system_task_due reads the
 * task's texts from ProgramState's parallel 1-based arrays and matches the repeat word against a
 * seven-day table. run_system_task then dispatches on the action word. The same table serves the
 * repeat words and the 切换星期 items, so both accept just the seven words it holds. The music-list
 * and station switches also store the choice in the settings.
 */
#include "schedule/system_tasks.h"

#include <array>

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "core/settings.h"
#include "platform/date_time_text.h"
#include "schedule/timetable_run_state.h"
#include "schedule/weekday_override.h"
#include "sound/music_list_file.h"
#include "sound/music_list_window.h"
#include "sound/playback_session.h"
#include "sound/relay.h"

namespace {

// Joins a weekday word to its Weekday number and to the override that puts that day's timetable in
// force.
struct WeekdayWord {
    const char16_t* word;
    int weekday;  // 1 = Sunday
    void (*override_day)(MainWindow&);
};

// Both the repeat words and the items of "切换星期".
const std::array<WeekdayWord, 7> weekday_words{{{u"星期一", 2, override_monday},
                                                {u"星期二", 3, override_tuesday},
                                                {u"星期三", 4, override_wednesday},
                                                {u"星期四", 5, override_thursday},
                                                {u"星期五", 6, override_friday},
                                                {u"星期六", 7, override_saturday},
                                                {u"星期日", 1, override_sunday}}};

// Exact match only: any other text gives nullptr.
const WeekdayWord* weekday_word(const QString& text) {
    for (const WeekdayWord& entry : weekday_words)
        if (text == QStringView(entry.word)) return &entry;
    return nullptr;
}

// The override toggles, so a task naming the day already in force ends the override and brings
// today's weekday back; an unknown word changes nothing.
void switch_weekday(MainWindow& window, const QString& item) {
    if (const WeekdayWord* day = weekday_word(item)) day->override_day(window);
}

// A music list is a file of the installation folder: an item that names a path
// elsewhere changes nothing.
void switch_music_list(PlaybackSession& playback, const QString& item) {
    if (item.contains(u'/') || item.contains(u'\\')) return;
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    state.music_list_file = music_list_file_name(state.base_dir, item);
    write_setting(state.base_dir, week_keys::listfile, state.music_list_file);
    load_music_list(window);
    refill_music_list_window(playback);
}

// The first station whose name matches exactly is chosen and stored; a name not in the list leaves
// the station and the setting as they were.
void switch_station(MainWindow& window, const QString& item) {
    ProgramState& state = window.state();
    for (int station = 1; station <= state.station_names.size(); ++station) {
        if (state.station_names.at(station) == item) {
            state.timetable_station = station;
            write_setting(state.base_dir, week_keys::station_index, QString::number(station));
            return;
        }
    }
}

}  // namespace

bool system_task_due(const ProgramState& state, int task, const QDateTime& moment) {
    const QDateTime start = date_time_text::parse_date_time(state.task_dates.at(task));
    const QTime time = date_time_text::parse_time(state.task_times.at(task));
    // An unreadable start date or time would otherwise fall on midnight, or on
    // every day since the zero date.
    if (!start.isValid() || !time.isValid()) return false;
    const QDate today = moment.date();
    // The day's midnight is compared with the start, so a start that reads as a bare date makes
    // the task due from that date on.
    if (QDateTime(today, QTime(0, 0)) < start) return false;

    const QString repeat = state.task_repeats.at(task);
    // Times must match to the second: a task at 08:00:00 is due only in that one second, not at
    // 08:00:01.
    const bool at_time = moment.time() == time;
    if (repeat == QStringLiteral("每天")) return at_time;
    // Only the start's date counts here; its time part is replaced by the task's time.
    if (repeat == QStringLiteral("仅运行一次")) return moment == QDateTime(start.date(), time);
    const WeekdayWord* day = weekday_word(repeat);
    return day && at_time && date_time_text::weekday_of(today) == day->weekday;
}

// Each action word is tested in turn; the words differ, so at most one acts, and an unknown word
// does nothing.
QCoro::Task<> run_system_task(PlaybackSession& playback, int task, const ClockSync& sync_clock) {
    MainWindow& window = playback.window();
    ProgramState& state = window.state();
    const QString event = state.task_events.at(task);
    const QString item = state.task_items.at(task);
    PlatformServices& services = window.services();

    // Without a power service the shutdown is skipped.
    if (event == QStringLiteral("关机") && services.power) services.power->power_off();
    if (event == QStringLiteral("开启运行时间表")) start_timetable(window);
    if (event == QStringLiteral("关闭运行时间表")) stop_timetable(window);
    // An empty sync_clock is skipped.
    if (event == QStringLiteral("网络校对时间") && sync_clock) co_await sync_clock();
    if (event == QStringLiteral("开功放")) {
        state.amp_held_on = 1;
        send_relay_on(window);
    }
    if (event == QStringLiteral("关功放")) {
        state.amp_held_on = 0;
        send_relay_off(window);
    }
    if (event == QStringLiteral("切换星期")) switch_weekday(window, item);
    if (event == QStringLiteral("切换音乐列表")) switch_music_list(playback, item);
    if (event == QStringLiteral("切换电台")) switch_station(window, item);
}
