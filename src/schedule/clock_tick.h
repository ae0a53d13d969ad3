#pragma once

#include "schedule/system_tasks.h"

class PlaybackSession;
class WeatherSession;

// Hands every second of 时钟2 to the clock tick: the time on 画板1, the day's
// weather request at 06:23:00, the end of the weekday override a minute after
// the last timetable row, and the system tasks due in that second, in table
// order. `sync_clock` is what the task "网络校对时间" runs.
//
// While a task waits for the clock sync, later seconds only show the time. The
// tasks after it in the same tick are compared with the clock as the sync left
// it, and a second they have been compared with is not evaluated again. The
// seconds that passed meanwhile are evaluated when the sync ends, the latest
// SecondTicker::catch_up_limit of them, so that a slow answer loses no task.
void wire_clock_tick(PlaybackSession& playback, WeatherSession& weather, ClockSync sync_clock);
