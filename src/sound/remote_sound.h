#pragma once

#include "platform/sound_clip_player.h"

#include <QByteArray>

#include <cstdint>
#include <memory>

// The sound that a remote client hands over to be played from memory: one at a
// time, played once, beside 播放器1 and speech. stop_all_playback leaves it
// playing; changing the station stops it. Its sound output is made when the
// first sound comes.
class RemoteSound {
public:
    // Before the first sound: the mpv options of the output (tests pass ao=null).
    void use_audio_options(SoundClipPlayer::Options options) { audio_options_ = std::move(options); }

    // Plays a whole WAV file held in `bytes` in place of the sound playing.
    // Bytes that are no such file (wav_header_matches) play nothing and leave
    // the sound playing as it was. Whether the sound started.
    bool play(const QByteArray& bytes);
    void stop();
    // Whether the sound started last has yet to end.
    bool playing();

private:
    SoundClipPlayer::Options audio_options_;
    std::unique_ptr<SoundClipPlayer> output_;
    std::int64_t clip_ = 0;
};
