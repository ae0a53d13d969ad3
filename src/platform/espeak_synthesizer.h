#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

// Mandarin text-to-speech through espeak-ng, giving 16-bit mono samples.
// espeak-ng keeps one engine per process and is not thread-safe: every instance
// shares that engine, started by the first one, and their calls are serialised.
class EspeakSynthesizer {
public:
    EspeakSynthesizer();
    EspeakSynthesizer(const EspeakSynthesizer&) = delete;
    EspeakSynthesizer& operator=(const EspeakSynthesizer&) = delete;

    // False when espeak-ng or its Mandarin voice could not be loaded.
    bool ready() const { return sample_rate_ > 0; }
    int sample_rate() const { return sample_rate_; }

    // Appends the spoken text to `samples`. `cancelled` is asked after every chunk
    // of sound; returns false when it answered true or synthesis failed.
    bool synthesize(const QString& text, std::vector<std::int16_t>& samples,
                    const std::function<bool()>& cancelled = {});

    // What the voice makes of the text, as IPA, one clause a line.
    QString phonemes(const QString& text);

private:
    int sample_rate_ = 0;
};
