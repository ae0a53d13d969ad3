#pragma once

#include <qcorotask.h>

class PlaybackSession;

// Playing the current music list.

// Plays current_media_path as track track_index of the list; 300 ms later reads its
// length, starts 时钟3, names the track in 当前歌曲 and, when it did not start,
// counts it and goes on to the next track (stopping everything once as many
// tracks as the list holds have failed in a row). The task ends after that wait.
QCoro::Task<> play_current_track(PlaybackSession& playback);
// One track on (after the last, the first) or back (before the first, the last);
// the index is saved before the track plays. Requests of the user or a remote
// command.
void next_track(PlaybackSession& playback);
void previous_track(PlaybackSession& playback);
// Moves the single selected item of the music-list window's 播放列表框 to the current track.
void select_current_track(PlaybackSession& playback);
// Menu item "放音乐": the current track as music, from the stopped state. A
// request of the user or a remote command.
void play_music(PlaybackSession& playback);
// Every 100 ms of 时钟3: the progress bar follows the medium.
void progress_tick(PlaybackSession& playback);
// The player's medium `ticket` has played to its end: while 时钟3 runs, a track
// of the music list is followed by the next one (in order or at random).
void medium_ended(PlaybackSession& playback, quint64 ticket);
