/*
 * Walks the RIFF chunks of a whole file held in memory and checks each length against the byte
 * count. frame_size checks the "fmt " chunk and returns the block alignment, which the "data"
 * chunk must divide exactly. Chunks with other ids are skipped; any failed check returns false at
 * once.
 */
#include "platform/wav_check.h"

#include <QtEndian>

#include <cstdint>

namespace {

constexpr std::uint16_t format_pcm = 1;
constexpr std::uint16_t format_float = 3;
constexpr std::uint16_t format_extensible = 0xFFFE;
constexpr qsizetype chunk_header_size = 8;
constexpr qsizetype riff_header_size = 12;
constexpr qsizetype fmt_size = 16;
// WAVEFORMATEXTENSIBLE: cbSize, valid bits, channel mask, then the sub-format GUID.
constexpr qsizetype extensible_fmt_size = 40;
// WAVE_FORMAT_EXTENSIBLE: the first two bytes of the sub-format GUID hold the real format code,
// which replaces 0xFFFE.
constexpr qsizetype sub_format_offset = 24;
constexpr std::uint32_t max_channels = 8;
constexpr std::uint32_t min_sample_rate = 1000;
constexpr std::uint32_t max_sample_rate = 384000;

std::uint16_t u16_at(const char* bytes) { return qFromLittleEndian<std::uint16_t>(bytes); }
std::uint32_t u32_at(const char* bytes) { return qFromLittleEndian<std::uint32_t>(bytes); }

// PCM takes 8, 16, 24 or 32 bits and float takes 32 or 64; any other format, such as a compressed
// one, is rejected.
bool bits_fit(std::uint16_t format, std::uint16_t bits) {
    if (format == format_pcm) return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    return format == format_float && (bits == 32 || bits == 64);
}

// The frame size in bytes, 0 when the "fmt " chunk describes nothing playable.
std::uint32_t frame_size(const char* fmt, qsizetype size) {
    if (size < fmt_size) return 0;
    std::uint16_t format = u16_at(fmt);
    if (format == format_extensible) {
        if (size < extensible_fmt_size) return 0;
        format = u16_at(fmt + sub_format_offset);
    }
    const std::uint32_t channels = u16_at(fmt + 2);
    const std::uint32_t rate = u32_at(fmt + 4);
    const std::uint32_t byte_rate = u32_at(fmt + 8);
    const std::uint32_t block_align = u16_at(fmt + 12);
    const std::uint16_t bits = u16_at(fmt + 14);
    if (channels == 0 || channels > max_channels) return 0;
    if (rate < min_sample_rate || rate > max_sample_rate) return 0;
    if (!bits_fit(format, bits)) return 0;
    // The figures must agree. Stereo 16-bit at 44100 Hz needs block_align 4 and byte_rate 176400.
    // The channel and rate limits keep these products within 32 bits.
    if (block_align != channels * (bits / 8u) || byte_rate != rate * block_align) return 0;
    return block_align;
}

}  // namespace

bool wav_header_matches(const QByteArray& bytes) {
    const qsizetype size = bytes.size();
    const char* data = bytes.constData();
    if (size < riff_header_size || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return false;
    // The RIFF length counts everything after its own 8 bytes, so a 44-byte file must state 36.
    if (qsizetype{u32_at(data + 4)} + chunk_header_size != size) return false;

    std::uint32_t frame = 0;
    bool sound = false;
    qsizetype at = riff_header_size;
    while (at < size) {
        // Fewer than 8 bytes left cannot hold a chunk header, so trailing bytes fail the check.
        if (size - at < chunk_header_size) return false;
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype length = u32_at(data + at + 4);
        const qsizetype body = at + chunk_header_size;
        // The length is compared with what remains, so no body can run past the end.
        if (length > size - body) return false;
        if (id == "fmt ") {
            // A second "fmt " chunk is rejected.
            if (frame != 0) return false;
            frame = frame_size(data + body, length);
            if (frame == 0) return false;
        } else if (id == "data") {
            // "data" needs an earlier valid "fmt " chunk, must be the only one and non-empty, and
            // must hold whole frames: with frame 4, a length of 10 fails.
            if (frame == 0 || sound || length == 0 || length % frame != 0) return false;
            sound = true;
        }
        // A chunk of odd length is followed by one pad byte, which the last may lack.
        at = qMin(size, body + length + (length & 1));
    }
    return sound;
}
