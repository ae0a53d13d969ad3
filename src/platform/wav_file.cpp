/*
 * Writes mono 16-bit PCM WAV to a QIODevice. The constructor writes a header holding the current
 * data length, and append streams little-endian samples up to a size cap. finish seeks back to
 * rewrite the header with the real length, so the device must be seekable. After any failed write,
 * every later call returns false. wav_file_bytes runs the whole sequence into memory.
 */
#include "platform/wav_file.h"

#include <QBuffer>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <limits>

namespace {

void append_u32(QByteArray& bytes, std::uint32_t value) {
    char little[4];
    qToLittleEndian(value, little);
    bytes.append(little, 4);
}

void append_u16(QByteArray& bytes, std::uint16_t value) {
    char little[2];
    qToLittleEndian(value, little);
    bytes.append(little, 2);
}

// The RIFF length counts everything after its own field and must fit 32 bits.
constexpr std::int64_t largest_data_bytes =
    std::numeric_limits<std::uint32_t>::max() - (wav_header_bytes - 8);

// The room for samples is the file cap minus the header, clamped to zero and to the 32-bit limit,
// then rounded down to even so only whole samples fit: 957 bytes of room become 956.
std::int64_t data_limit(std::int64_t max_file_bytes) {
    const std::int64_t bytes =
        std::clamp<std::int64_t>(max_file_bytes - wav_header_bytes, 0, largest_data_bytes);
    return bytes - bytes % 2;
}

}  // namespace

WavWriter::WavWriter(QIODevice& file, int sample_rate, std::int64_t max_file_bytes)
    : file_(file), sample_rate_(sample_rate), max_data_bytes_(data_limit(max_file_bytes)) {
    failed_ = !write_header();
}

bool WavWriter::write_header() {
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bytes_per_sample = 2;
    // The cast is exact because data_limit keeps data_bytes_ within 32 bits.
    const auto data_size = static_cast<std::uint32_t>(data_bytes_);
    QByteArray bytes;
    bytes.reserve(wav_header_bytes);
    bytes.append("RIFF", 4);
    // This counts the header minus the "RIFF" id and this length field, plus the data.
    append_u32(bytes, static_cast<std::uint32_t>(wav_header_bytes - 8) + data_size);
    bytes.append("WAVEfmt ", 8);
    append_u32(bytes, 16);
    append_u16(bytes, 1);  // PCM
    append_u16(bytes, channels);
    append_u32(bytes, static_cast<std::uint32_t>(sample_rate_));
    // Byte rate is rate × 1 channel × 2 bytes, so a block is one 2-byte sample.
    append_u32(bytes, static_cast<std::uint32_t>(sample_rate_) * channels * bytes_per_sample);
    append_u16(bytes, channels * bytes_per_sample);
    append_u16(bytes, 16);
    bytes.append("data", 4);
    append_u32(bytes, data_size);
    return file_.write(bytes) == bytes.size();
}

bool WavWriter::append(std::span<const std::int16_t> samples) {
    if (failed_) return false;
    // Room is counted in samples. A longer batch is cut to fit and marks the writer full, so the
    // part that fits is still written.
    const auto room = static_cast<std::size_t>((max_data_bytes_ - data_bytes_) / 2);
    if (samples.size() > room) {
        full_ = true;
        samples = samples.first(room);
    }
    // Little-endian on any machine, a piece at a time.
    std::array<char, 8192> bytes;
    // Samples are converted 4096 at a time into a fixed buffer, which keeps the output
    // little-endian without a whole copy.
    constexpr std::size_t piece = bytes.size() / 2;
    for (std::size_t at = 0; at < samples.size(); at += piece) {
        const std::size_t count = std::min(piece, samples.size() - at);
        qToLittleEndian<std::int16_t>(samples.data() + at, static_cast<qsizetype>(count),
                                      bytes.data());
        const auto size = static_cast<qint64>(count * 2);
        // A short write marks the writer failed for good; pieces written earlier stay counted in
        // data_bytes_.
        if (file_.write(bytes.data(), size) != size) {
            failed_ = true;
            return false;
        }
        data_bytes_ += size;
    }
    // Returns false once the cap has been reached, even when this call wrote everything it could.
    return !full_;
}

bool WavWriter::finish() {
    if (failed_) return false;
    // The end position is kept so the device is left at its end after the header rewrite.
    const qint64 end = file_.pos();
    failed_ = !file_.seek(0) || !write_header() || !file_.seek(end);
    return !failed_;
}

QByteArray wav_file_bytes(const std::vector<std::int16_t>& samples, int sample_rate) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The cap is the largest allowed, so only the 32-bit RIFF limit applies; the results of append
    // and finish are not checked.
    WavWriter wav(buffer, sample_rate, largest_data_bytes + wav_header_bytes);
    wav.append(samples);
    wav.finish();
    return bytes;
}
