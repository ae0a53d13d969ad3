#pragma once

#include <QByteArray>

// Whether the bytes are one whole RIFF WAVE file that a sound output can play
// as it stands: the RIFF length is the length of the bytes, every chunk lies
// inside them, a "fmt " chunk with uncompressed PCM or float samples whose
// figures agree with one another comes before the "data" chunk, and the data is
// a whole number of sample frames. A file cut short, or followed by anything,
// does not match.
bool wav_header_matches(const QByteArray& bytes);
