#pragma once

#include <QDateTime>
#include <QString>

class RingingSession;

// The per-second handler of 时钟1: rings the rows due in `second`, switches the
// amplifier on ahead of rows due amp_lead_seconds later, and off when
// amp_off_time comes. The rows are found through the timetable's index.
void ringing_tick(RingingSession& ringing, const QDateTime& second);

// Plays a timetable cell (see play_entry); a later entry drops the pending
// steps of an earlier one.
void ring_entry(RingingSession& ringing, const QString& entry);

// Hands the seconds of 时钟1 to ringing_tick.
void wire_ringing_engine(RingingSession& ringing);
