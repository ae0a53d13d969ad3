#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <functional>

class PlaybackSession;
struct ProgramState;

// The web clock sync, which the network layer provides: 1 when it set the clock.
using ClockSync = std::function<QCoro::Task<int>()>;

// Whether system task `task` (1-based) is due in the whole second `moment`:
// "仅运行一次" at its start date and time, "每天" at its time every day, a
// weekday word at its time on that real weekday (the timetable's override does
// not count), and none before its start date. A task whose start date or time
// cannot be read is never due.
bool system_task_due(const ProgramState& state, int task, const QDateTime& moment);

// Carries out the action word of task `task`. Only "网络校对时间" waits: for
// `sync_clock`, whose result is dropped.
QCoro::Task<> run_system_task(PlaybackSession& playback, int task, const ClockSync& sync_clock);
