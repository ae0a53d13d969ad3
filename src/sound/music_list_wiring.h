#pragma once

class MainWindow;

// Connects the music-list controls of the main window: 时钟3, 下一首按钮,
// 上一首按钮, 循环按钮, 随机按钮 and the menu item "放音乐".
void wire_music_list(MainWindow& window);
