#pragma once

#include <QDateTime>
#include <QString>

#include <functional>

class MainWindow;

// The per-second handler of 时钟1: rings the rows due in `second`, switches the
// amplifier on ahead of rows due amp_lead_seconds later, and off when
// amp_off_time comes.
void ringing_tick(MainWindow& window, const QDateTime& second);

// Plays a timetable cell: a bell name, a special word, or two of them joined by
// "+". Its waits run on the scheduler; a later entry drops the pending steps of
// an earlier one.
void ring_entry(MainWindow& window, const QString& entry);

// Starts a file on 播放器1 and, 300 ms later, reads its length into the progress
// bar's maximum before running `then` (unless a later entry came in between).
void start_medium(MainWindow& window, const QString& path, std::function<void()> then);

// Hands the seconds of 时钟1 to ringing_tick.
void wire_ringing_engine(MainWindow& window);
