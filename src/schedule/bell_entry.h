#pragma once

#include <QString>

#include <qcorotask.h>

class RingingSession;

// Plays a timetable cell: a bell name, a special word, or two of them joined by
// "+", the second part after the first has had its time. Every wait runs on the
// scheduler; once a later entry has started, the steps still to come are dropped.
// The task ends when the entry has set its switch-off time.
QCoro::Task<> play_entry(RingingSession& ringing, QString entry);
