#pragma once

#include <QString>

class PlaybackSession;
class WeatherSession;

// What remote clients play by name. A bell or the alarm starts at once with the
// length of its file: no wait, no amplifier, and the transport buttons keep the
// stopped look. Like every start asked for, it ends a waiting audition first.

// The alarm 铃声/警报.wma, shown as "警报".
void remote_alarm(PlaybackSession& playback);
// The bell file of a name of bell_names.
void remote_play_bell(PlaybackSession& playback, const QString& name);
// After the bell "天气预报": playback stopped, the amplifier off 25 s from now
// (unless it is held on), and the forecast spoken.
void remote_weather(WeatherSession& weather);
