#pragma once

#include <QDateTime>
#include <QObject>

#include <qcorotask.h>

class MainWindow;
class PlaybackSession;
class WeatherSession;

// What the ringing engine keeps between events besides ProgramState, and the
// sessions it plays through. Made once when the window is wired.
class RingingSession final : public QObject {
    Q_OBJECT
public:
    RingingSession(PlaybackSession& playback, WeatherSession& weather);

    MainWindow& window() const;
    PlaybackSession& playback() const { return playback_; }
    WeatherSession& weather() const { return weather_; }

    // The number of the entry rung last: the waiting steps of an earlier entry
    // see that they have been superseded.
    quint64 entry_ticket = 0;
    // The number of the audition started last, counted on at every start or stop
    // that the user or a remote command asks for: an audition gives way to either.
    quint64 audition_ticket = 0;
    // The steps of the entry rung last. Until they are done the entry has not
    // set its own switch-off time: amp_off_time still belongs to a bell it stopped.
    QCoro::Task<> entry;
    bool entry_running() const { return !entry.isReady(); }
    // The second the tick was handed last.
    QDateTime handled_second;

private:
    PlaybackSession& playback_;
    WeatherSession& weather_;
};
