#pragma once

#include <QByteArray>

#include <cstdint>
#include <span>
#include <vector>

class QIODevice;

// Bytes before the first sample of the files written here.
constexpr std::int64_t wav_header_bytes = 44;

// Writes 16-bit mono PCM samples into a RIFF WAVE file as they come, so that
// nothing but the file grows with the sound, and never past a largest size.
class WavWriter {
public:
    // Writes the header at once; its lengths are filled in by finish(). The format
    // cannot describe a file of 4 GiB or more: a larger limit stops below that.
    WavWriter(QIODevice& file, int sample_rate, std::int64_t max_file_bytes);

    // Appends what fits; false once a sample did not fit or a write failed.
    bool append(std::span<const std::int16_t> samples);
    // Whether a sample was left out because the file had reached its size.
    bool full() const { return full_; }
    // Puts the lengths into the header; false if any write failed.
    bool finish();

private:
    bool write_header();

    QIODevice& file_;
    const int sample_rate_;
    const std::int64_t max_data_bytes_;
    std::int64_t data_bytes_ = 0;
    bool full_ = false;
    bool failed_ = false;
};

// A whole RIFF WAVE file holding 16-bit mono PCM samples.
QByteArray wav_file_bytes(const std::vector<std::int16_t>& samples, int sample_rate);
