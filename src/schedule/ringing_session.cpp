/*
 * Holds the ringing engine's state over the playback and weather sessions; every request the
 * playback session announces moves audition_ticket on.
 */
#include "schedule/ringing_session.h"

#include "sound/playback_session.h"

RingingSession::RingingSession(PlaybackSession& playback, WeatherSession& weather)
    : playback_(playback), weather_(weather) {
    connect(&playback, &PlaybackSession::request_announced, this, [this] { ++audition_ticket; });
}

MainWindow& RingingSession::window() const { return playback_.window(); }
