#pragma once

#include "schedule/system_tasks.h"

class PlaybackSession;
class WeatherSession;

// Hands every second of 时钟2 to the clock tick: the time on 画板1, the day's
// weather request at 06:23:00, the end of the weekday override a minute after
// the last timetable row, and the system tasks due in that second, in table
// order. `sync_clock` is what the task "网络校对时间" runs.
//
// Each second handed over is evaluated once, oldest first, and wholly before
// the next. While a task waits for the clock sync, later seconds only show the
// time and wait their turn, the latest SecondTicker::catch_up_limit of them, so
// that a slow answer loses no task and runs none out of order.
void wire_clock_tick(PlaybackSession& playback, WeatherSession& weather, ClockSync sync_clock);
