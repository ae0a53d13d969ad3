#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <span>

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

    // Gets each piece of sound as it comes (possibly none at all) and answers
    // whether to go on.
    using Sink = std::function<bool(std::span<const std::int16_t> samples)>;

    // Speaks the text into `sink` piece by piece: nothing here grows with the text.
    // True when the whole text was spoken; false when the sink answered false or
    // synthesis failed.
    bool synthesize(const QString& text, const Sink& sink);

    // What the voice makes of the text, as IPA, one clause a line.
    QString phonemes(const QString& text);

private:
    int sample_rate_ = 0;
};
