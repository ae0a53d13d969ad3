#pragma once

#include <QString>

#include <qcorotask.h>

class MainWindow;
class PlaybackSession;

// Driving the main window's player 播放器1 and its transport controls.

// The stopped look, the player stopped and closed, speech stopped, progress 0,
// 时钟3 stopped and the time text "00:00/0:00". Closing the player ends its
// medium, so the pending steps of an earlier start are dropped.
void stop_all_playback(MainWindow& window);
// 停止, or a remote command's stop: stop_all_playback as a request of the user
// or the client.
void stop_on_request(PlaybackSession& playback);
// 开电台 shown, 选台 disabled, then stop_player.
void reset_radio_buttons(MainWindow& window);
// Stop, then close the player; no look, timer or progress change.
void stop_player(MainWindow& window);

void pause_playback(MainWindow& window);
// The look for what plays, play without a new URL, 时钟3 at 100 ms.
void resume_playback(MainWindow& window);

// Every medium is started here, a file or a stream: the player's URL, then play.
// Returns the start's ticket (0 without a player).
quint64 start_medium(MainWindow& window, const QString& url);
// What follows the start of a file medium: 300 ms, then read_media_duration.
// Gives false, without reading, when a later start or a stop has ended that
// medium in between.
QCoro::Task<bool> after_start(MainWindow& window, quint64 ticket);

// Takes the player's current medium again; the medium's length from its "Duration".
void read_media_duration(MainWindow& window);
// The length of the medium in whole seconds, kept in media_length and shown as
// the maximum of the progress bar 多功能条1.
void set_media_length(MainWindow& window, int seconds);
// Runs for each change of the progress bar: seeks when the user moved it, redraws the time.
void show_playback_time(MainWindow& window);

void apply_volume(MainWindow& window);
void apply_mute(MainWindow& window);
void toggle_video_area(MainWindow& window);
void toggle_full_screen(MainWindow& window);
