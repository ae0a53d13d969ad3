#pragma once

#include <QByteArray>
#include <QString>

// Media files made by the tests themselves.

// A mono 16-bit PCM WAV of a tone, `seconds` long.
QByteArray wav_bytes(double seconds, int sample_rate = 44100);
bool write_wav(const QString& path, double seconds);
// Encoded from a WAV with Debian's encoders; false when the encoder is not installed
// or fails (the caller skips the case).
bool make_mp3(const QString& wav_path, const QString& mp3_path);
bool make_wma(const QString& wav_path, const QString& wma_path);
