#pragma once

#include <qcorotask.h>

class MainWindow;

// "放国歌": 升旗音乐.mp3 of base_dir as a single item, its length read 300 ms
// after the start and "升旗音乐" shown. The task ends after that wait.
QCoro::Task<> play_anthem(MainWindow& window);
