#pragma once

class PlaybackSession;

// Connects the music-list controls of the main window: 时钟3, 下一首按钮,
// 上一首按钮, 循环按钮, 随机按钮, the menu item "放音乐" and the end of a
// medium on the window's player. Call it once the window holds its player.
void wire_music_list(PlaybackSession& playback);
