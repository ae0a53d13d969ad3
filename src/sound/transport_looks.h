#pragma once

class MainWindow;

// The four looks of the six playback buttons (开电台, 选台, 播放按钮, 暂停按钮,
// 上一首按钮, 下一首按钮). A look sets every button's enabled state and shows or
// hides only the buttons it names.
void show_stopped_look(MainWindow& window);
void show_single_playing(MainWindow& window);
void show_radio_playing(MainWindow& window);
void show_music_playing(MainWindow& window);
