#pragma once

class PlaybackSession;

// The radio stations of table 电台 on the main player. A station index outside
// 1 … the number of stations names no station: nothing happens then.

// 开电台: station timetable_station, from the stopped state, with the radio look;
// no progress timer and no length. A request of the user or a remote command.
void play_timetable_station(PlaybackSession& playback);

// 选台 ("调台"): the station after station_cursor, after the last the first. It
// plays over whatever plays, stops the remote sound, and leaves the look, 时钟3
// and the progress as they are. A request of the user or a remote command.
void next_station(PlaybackSession& playback);
