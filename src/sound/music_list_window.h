#pragma once

#include <QWidget>

#include "ui_music_list_window.h"

class MainWindow;
class PlaybackSession;
class WeatherSession;
struct ProgramState;

// MusicListWindow: the paths of the current music list, one item each, with
// 添加音乐, 删除 and 切换列表. Not modal; it deletes itself when closed and
// registers itself with the main window's playback session while it exists.
class MusicListWindow : public QWidget {
    Q_OBJECT
public:
    MusicListWindow(PlaybackSession& playback, WeatherSession& weather);
    ~MusicListWindow() override;

    MainWindow& main_window() const;
    PlaybackSession& playback() const { return playback_; }

    Ui::MusicListWindow ui;

private:
    PlaybackSession& playback_;
    ProgramState& state_;  // outlives both windows: the main window may be gone when this one goes
};

// 超级按钮1 "曲目": opens the window when it is closed, destroys it when it is open.
void toggle_music_list_window(PlaybackSession& playback, WeatherSession& weather);

// The caption from music_list_file, one item per path of music_list, and the
// current track selected. It adds to the items already there.
void fill_music_list_window(MusicListWindow& window);
// After a switch of lists: the open window, if any, emptied and filled again.
void refill_music_list_window(PlaybackSession& playback);

// 异形框1 "添加音乐": the chosen files appended to the list, its window and its file.
void add_tracks(MusicListWindow& window);
// 异形框2 "删除": the selected tracks removed; the file is written anew.
void delete_tracks(MusicListWindow& window);
// Double-click of 播放列表框: the current item plays as music.
void play_chosen_track(MusicListWindow& window);

// Connects 超级按钮1 of the main window.
void wire_music_list_window(PlaybackSession& playback, WeatherSession& weather);
