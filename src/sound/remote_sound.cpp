#include "sound/remote_sound.h"

#include "platform/wav_check.h"

bool RemoteSound::play(const QByteArray& bytes) {
    if (!wav_header_matches(bytes)) return false;
    // Whether a sound plays is asked for when needed: the output's wake-ups go unheard.
    if (!output_) output_ = std::make_unique<SoundClipPlayer>(audio_options_, [] {});
    clip_ = output_->play_memory(bytes);
    return clip_ != 0;
}

void RemoteSound::stop() {
    if (output_) output_->stop();
    clip_ = 0;
}

bool RemoteSound::playing() {
    if (!output_) return false;
    for (const SoundClipPlayer::Ended& ended : output_->take_ended())
        if (ended.clip == clip_) clip_ = 0;
    return clip_ != 0;
}
