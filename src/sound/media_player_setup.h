#pragma once

#include "platform/mpv_media_player.h"

class MainWindow;

// Gives the window its player 播放器1 on mpv, with the video panel in 图片框2
// (black, then mpv's picture once a video plays where the platform can draw it).
// A double-click on the panel toggles full screen; a right-click opens the
// player's context menu. Returns the player, which the window owns.
MpvMediaPlayer& install_media_player(MainWindow& window, const MpvMediaPlayer::Options& options =
                                                            MpvMediaPlayer::production_options());
