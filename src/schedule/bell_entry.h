#pragma once

#include <QString>

#include <qcorotask.h>

class RingingSession;

enum class EntryMode {
    // Rung by the timetable: the entry sets the amplifier's switch-off time.
    ring,
    // The audition of a row: it never touches the amplifier (no switch-off time;
    // a plain or second-part radio or music word keeps a hold), plays the radio
    // as the button 开电台 does, gives the speech file no single-item look, and
    // waits the 25 s of a first-part forecast even when nothing was spoken.
    audition,
};

// Plays a timetable cell: a bell name, a special word, or two of them joined by
// "+", the second part after the first has had its time. Every wait runs on the
// scheduler. Once a later rung entry has started, the steps still to come are
// dropped; an audition gives way also to a later audition, but a rung entry
// goes on after one cuts in, so that it still sets its switch-off time.
// The task ends once the last part has started (a rung entry has then set its
// switch-off time).
QCoro::Task<> play_entry(RingingSession& ringing, QString entry, EntryMode mode = EntryMode::ring);
