#pragma once

#include "platform/mpv_media_player.h"

// No sound device, and small buffers so that mpv shuts down in milliseconds.
inline MpvMediaPlayer::Options mpv_test_options() {
    return {{"ao", "null"}, {"audio-buffer", "0.02"}, {"ao-null-buffer", "0.02"}};
}

// Plays a moment of sound once in this process, so that the first start that a test
// times does not also pay for loading the decoders.
void warm_up_mpv();
