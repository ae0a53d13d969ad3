#pragma once

#include <QDateTime>

class RingingSession;

// The switch-off of a due amp_off_time, as the tick of `second` runs it: unless
// the amplifier is held on, the off and query codes and stop_all_playback. A
// row whose lead has begun keeps the amplifier on; what plays still stops on time.
void switch_off(RingingSession& ringing, const QDateTime& second);

// An entry that has just set its switch-off time in a second the tick has
// already handled is switched off at once, as it would have been had the tick
// waited for the entry.
void switch_off_when_passed(RingingSession& ringing);
