/*
 * Builds WAV files byte by byte from RIFF chunks and checks wav_header_matches against each case.
 * A file is accepted only when its chunks fill the RIFF length exactly and it has a plain PCM,
 * float or PCM-extensible format chunk before one non-empty data chunk of whole frames.
 */
#include "platform/wav_check.h"

#include "platform/wav_file.h"

#include <QtEndian>

#include <gtest/gtest.h>

namespace {

QByteArray u16(quint16 value) {
    char bytes[2];
    qToLittleEndian(value, bytes);
    return {bytes, 2};
}

QByteArray u32(quint32 value) {
    char bytes[4];
    qToLittleEndian(value, bytes);
    return {bytes, 4};
}

// The size field leaves out the pad byte that odd bodies get, so the next chunk starts at an even
// offset.
QByteArray chunk(const char* id, const QByteArray& body) {
    QByteArray bytes = QByteArray(id, 4) + u32(static_cast<quint32>(body.size())) + body;
    if (body.size() % 2) bytes += '\0';
    return bytes;
}

struct Format {
    quint16 tag = 1;
    quint16 channels = 1;
    quint32 rate = 8000;
    quint16 bits = 16;
    // Added to the computed byte rate so that it disagrees with rate times block alignment.
    int byte_rate_error = 0;
};

QByteArray fmt(const Format& f) {
    // Integer division: 2 channels of 8 bits give alignment 2 and a byte rate of 22050 * 2 =
    // 44100, while 12 bits give alignment 1.
    const quint16 align = static_cast<quint16>(f.channels * (f.bits / 8));
    return u16(f.tag) + u16(f.channels) + u32(f.rate) +
           u32(f.rate * align + static_cast<quint32>(f.byte_rate_error)) + u16(align) + u16(f.bits);
}

QByteArray riff(const QByteArray& chunks) {
    // The RIFF length counts the four bytes of WAVE plus the chunks.
    return "RIFF" + u32(static_cast<quint32>(chunks.size() + 4)) + "WAVE" + chunks;
}

QByteArray samples(int bytes) { return QByteArray(bytes, '\x10'); }

// A tenth of a second of 16-bit mono, 800 samples at 8000 Hz, as wav_file_bytes writes it.
const QByteArray plain = wav_file_bytes(std::vector<std::int16_t>(800, 1000), 8000);

QByteArray with_riff_length(QByteArray bytes, quint32 length) {
    // Bytes 4 to 7 hold the RIFF length.
    bytes.replace(4, 4, u32(length));
    return bytes;
}

QByteArray extensible(quint16 sub_format) {
    QByteArray body = fmt({0xFFFE, 2, 44100, 16});
    // The extension holds its own size 22, the valid bits 16 and a channel mask, then a 16-byte
    // sub-format whose first two bytes carry the format code under test.
    body += u16(22) + u16(16) + u32(3) + u16(sub_format) + QByteArray(14, '\x01');
    return riff(chunk("fmt ", body) + chunk("data", samples(400)));
}

struct Case {
    const char* name;
    QByteArray bytes;
    bool matches;
};

class WavCheck : public ::testing::TestWithParam<Case> {};

TEST_P(WavCheck, TakesOnlyWholeConsistentFiles) {
    EXPECT_EQ(wav_header_matches(GetParam().bytes), GetParam().matches) << GetParam().name;
}

// Cutting 10 bytes and setting the RIFF length to size - 18 makes that length match the shorter
// file, (size - 10) - 8, so only the data chunk's own size disagrees. 42 data bytes with two
// 16-bit channels leave 42 % 4 = 2 bytes of a partial frame. 14 bytes of fmt fall short of the 16
// a PCM format needs.
INSTANTIATE_TEST_SUITE_P(
    Cases, WavCheck,
    ::testing::Values(
        Case{"plain 16-bit mono", plain, true},
        Case{"8-bit stereo", riff(chunk("fmt ", fmt({1, 2, 22050, 8})) + chunk("data", samples(100))), true},
        Case{"float", riff(chunk("fmt ", fmt({3, 1, 48000, 32})) + chunk("data", samples(400))), true},
        Case{"extensible PCM", extensible(1), true},
        Case{"extensible of another kind", extensible(2), false},
        Case{"a chunk before fmt and an odd one with its pad",
             riff(chunk("LIST", "abc") + chunk("fmt ", fmt({})) + chunk("data", samples(40)) +
                  chunk("note", "x")),
             true},
        Case{"odd last chunk without its pad",
             riff(chunk("fmt ", fmt({1, 1, 8000, 8})) + chunk("data", samples(41))).chopped(1), false},
        Case{"cut short", plain.left(plain.size() - 10), false},
        Case{"cut short, RIFF length mended", with_riff_length(plain.left(plain.size() - 10), plain.size() - 18), false},
        Case{"followed by more bytes", plain + "tail", false},
        Case{"RIFF length too small", with_riff_length(plain, 36), false},
        Case{"RIFF length past the end", with_riff_length(plain, 0xFFFFFFFF), false},
        Case{"no WAVE", QByteArray(plain).replace(8, 4, "AVI "), false},
        Case{"no fmt", riff(chunk("data", samples(40))), false},
        Case{"data before fmt", riff(chunk("data", samples(40)) + chunk("fmt ", fmt({}))), false},
        Case{"no data", riff(chunk("fmt ", fmt({}))), false},
        Case{"empty data", riff(chunk("fmt ", fmt({})) + chunk("data", {})), false},
        Case{"two data chunks",
             riff(chunk("fmt ", fmt({})) + chunk("data", samples(40)) + chunk("data", samples(40))), false},
        Case{"data not whole frames", riff(chunk("fmt ", fmt({1, 2, 8000, 16})) + chunk("data", samples(42))), false},
        Case{"byte rate disagrees",
             riff(chunk("fmt ", fmt({1, 1, 8000, 16, 2})) + chunk("data", samples(40))), false},
        Case{"no channels", riff(chunk("fmt ", fmt({1, 0, 8000, 16})) + chunk("data", samples(40))), false},
        Case{"compressed", riff(chunk("fmt ", fmt({2, 1, 8000, 16})) + chunk("data", samples(40))), false},
        Case{"12-bit", riff(chunk("fmt ", fmt({1, 1, 8000, 12})) + chunk("data", samples(40))), false},
        Case{"rate 0", riff(chunk("fmt ", fmt({1, 1, 0, 16})) + chunk("data", samples(40))), false},
        Case{"fmt too short", riff(chunk("fmt ", fmt({}).left(14)) + chunk("data", samples(40))), false},
        Case{"chunk header cut", riff(chunk("fmt ", fmt({})) + chunk("data", samples(40)) + "dat"), false},
        Case{"an MP3 frame", QByteArray("\xFF\xFB\x90\x64") + QByteArray(400, '\0'), false},
        Case{"nothing", QByteArray(), false}));

}  // namespace
