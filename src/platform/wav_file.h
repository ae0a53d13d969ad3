#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// A whole RIFF WAVE file holding 16-bit mono PCM samples.
QByteArray wav_file_bytes(const std::vector<std::int16_t>& samples, int sample_rate);
