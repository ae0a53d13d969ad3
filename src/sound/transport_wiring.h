#pragma once

class PlaybackSession;

// Connects the transport controls of the main window to their handlers: 停止按钮,
// 播放按钮, 暂停按钮, the bars 多功能条1 and 多功能条2, 喇叭钮, 超级按钮2, and
// a double-click and the player's context menu on 图片框2.
void wire_transport(PlaybackSession& playback);
