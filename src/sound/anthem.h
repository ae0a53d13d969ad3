#pragma once

#include <qcorotask.h>

class PlaybackSession;

// "放国歌": 升旗音乐.mp3 of base_dir as a single item, its length read 300 ms
// after the start and "升旗音乐" shown. The task ends after that wait. A
// request of the user or a remote command.
QCoro::Task<> play_anthem(PlaybackSession& playback);
