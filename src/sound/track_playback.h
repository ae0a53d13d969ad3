#pragma once

class MainWindow;

// Playing the current music list.

// Plays current_media_path as track track_index of the list; 300 ms later reads its
// length, starts 时钟3, names the track in 当前歌曲 and, when it did not start,
// counts it and goes on to the next track (stopping everything once as many
// tracks as the list holds have failed in a row).
void play_current_track(MainWindow& window);
// One track on (after the last, the first) or back (before the first, the last);
// the index is saved before the track plays.
void next_track(MainWindow& window);
void previous_track(MainWindow& window);
// Moves the single selected item of the music-list window's 播放列表框 to the current track.
void select_current_track(MainWindow& window);
// Menu item "放音乐": the current track as music, from the stopped state.
void play_music(MainWindow& window);
// Every 100 ms of 时钟3: the progress bar follows the medium; when a track of the
// music list has played to its end, the next one (in order or at random) starts.
void progress_tick(MainWindow& window);
