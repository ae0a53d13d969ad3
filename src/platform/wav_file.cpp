#include "platform/wav_file.h"

#include <QtEndian>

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

}  // namespace

QByteArray wav_file_bytes(const std::vector<std::int16_t>& samples, int sample_rate) {
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bytes_per_sample = 2;
    const auto data_size = static_cast<std::uint32_t>(samples.size() * bytes_per_sample);
    QByteArray bytes;
    bytes.reserve(44 + static_cast<qsizetype>(data_size));
    bytes.append("RIFF", 4);
    append_u32(bytes, 36 + data_size);
    bytes.append("WAVEfmt ", 8);
    append_u32(bytes, 16);
    append_u16(bytes, 1);  // PCM
    append_u16(bytes, channels);
    append_u32(bytes, static_cast<std::uint32_t>(sample_rate));
    append_u32(bytes, static_cast<std::uint32_t>(sample_rate) * channels * bytes_per_sample);
    append_u16(bytes, channels * bytes_per_sample);
    append_u16(bytes, 16);
    bytes.append("data", 4);
    append_u32(bytes, data_size);
    for (std::int16_t sample : samples) append_u16(bytes, static_cast<std::uint16_t>(sample));
    return bytes;
}
