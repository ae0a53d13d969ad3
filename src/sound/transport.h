#pragma once

#include <QString>

#include <functional>

class MainWindow;

// Driving the main window's player 播放器1 and its transport controls.

// The stopped look, the player stopped and closed, speech stopped, progress 0,
// 时钟3 stopped and the time text "00:00/0:00". Pending steps of an earlier start
// are dropped.
void stop_all_playback(MainWindow& window);
// 开电台 shown, 选台 disabled, then stop_player.
void reset_radio_buttons(MainWindow& window);
// Stop, then close the player; no look, timer or progress change.
void stop_player(MainWindow& window);

void pause_playback(MainWindow& window);
// The look for what plays, play without a new URL, 时钟3 at 100 ms.
void resume_playback(MainWindow& window);

// Takes the player's current medium again; the progress maximum from its "Duration".
void read_media_duration(MainWindow& window);
// Runs for each change of the progress bar: seeks when the user moved it, redraws the time.
void show_playback_time(MainWindow& window);

void apply_volume(MainWindow& window);
void apply_mute(MainWindow& window);
void toggle_video_area(MainWindow& window);
void toggle_full_screen(MainWindow& window);

// Runs `then` 300 ms after a medium was started, unless a later start or a
// stop_all_playback came in between.
void after_start_wait(MainWindow& window, std::function<void()> then);
// Starting a file medium: URL, play, 时钟3 at 100 ms, and 300 ms later
// read_media_duration followed by `then`.
void start_file_medium(MainWindow& window, const QString& url, std::function<void()> then = {});
