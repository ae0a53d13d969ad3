/*
 * Tests that a SoundClipPlayer on the null audio output plays clips from memory and reports how
 * each ended. played_to_end starts one clip and polls take_ended until an entry with that clip's
 * id arrives, then returns whether it completed.
 */
#include "platform/sound_clip_player.h"

#include "platform/wav_file.h"
#include "support/wait_for.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

const SoundClipPlayer::Options null_audio{
    {"ao", "null"}, {"audio-buffer", "0.02"}, {"ao-null-buffer", "0.02"}};

// Plays a clip held in memory and reports how it ended.
std::optional<bool> played_to_end(const QByteArray& bytes) {
    SoundClipPlayer player(null_audio, [] {});
    const std::int64_t clip = player.play_memory(bytes);
    // A clip id of 0 is taken as not started; the empty result then fails either test's
    // comparison.
    if (clip == 0) return std::nullopt;
    std::optional<bool> completed;
    wait_for(
        [&] {
            for (const SoundClipPlayer::Ended& ended : player.take_ended())
                if (ended.clip == clip) completed = ended.completed;
            return completed.has_value();
        },
        10000);
    return completed;
}

TEST(SoundClipPlayer, PlaysASoundHeldInMemory) {
    // A tenth of a second of a tone.
    std::vector<std::int16_t> tone(1600);
    // The sign flips every 20 samples, so one period is 40 samples: 16000 / 40 gives a 400 Hz
    // square wave.
    for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = (i / 20) % 2 ? 8000 : -8000;
    EXPECT_EQ(played_to_end(wav_file_bytes(tone, 16000)), std::optional<bool>(true));
}

TEST(SoundClipPlayer, BytesThatAreNoSoundEndWithoutPlaying) {
    EXPECT_EQ(played_to_end(QByteArray(5000, 'z')), std::optional<bool>(false));
}

}  // namespace
