/*
 * Builds test media on the fly: a tone WAV in memory or on disk, and MP3 or WMA files encoded from
 * it by external encoders, plus a one-time mpv warm-up. write_wav must have written the WAV before
 * make_mp3 or make_wma can encode it. warm_up_mpv writes its own short WAV in a temporary folder
 * and plays it until the player reports playing.
 */
#include "support/media_files.h"

#include "support/mpv_test_options.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>

namespace {

void append_le32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

void append_le16(QByteArray& bytes, quint16 value) {
    char raw[2];
    qToLittleEndian(value, raw);
    bytes.append(raw, 2);
}

// Succeeds only when the program is on PATH, exits normally with code 0 within 30 seconds, and has
// left a non-empty output file; a missing encoder gives false without starting anything.
bool run(const QString& program, const QStringList& arguments, const QString& output) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty()) return false;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(found, arguments);
    return process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit &&
           process.exitCode() == 0 && QFile(output).size() > 0;
}

}  // namespace

QByteArray wav_bytes(double seconds, int sample_rate) {
    // Truncates, so 1.5 seconds at 44100 Hz gives 66150 samples of two bytes each.
    const quint32 samples = static_cast<quint32>(seconds * sample_rate);
    QByteArray data;
    // A 440 Hz sine at amplitude 8000, well inside the 32767 that a signed 16-bit sample can hold.
    for (quint32 i = 0; i < samples; ++i)
        append_le16(data, static_cast<quint16>(static_cast<qint16>(
                              8000 * std::sin(2 * M_PI * 440 * i / sample_rate))));
    QByteArray bytes("RIFF");
    // The RIFF size counts everything after its own field: 4 bytes for WAVE, 24 for the fmt chunk
    // and 8 for the data chunk header, 36 in all, plus the samples.
    append_le32(bytes, 36 + data.size());
    bytes.append("WAVEfmt ");
    append_le32(bytes, 16);
    append_le16(bytes, 1);  // PCM
    append_le16(bytes, 1);  // mono
    append_le32(bytes, sample_rate);
    // Byte rate, then block align: one channel of two bytes per sample.
    append_le32(bytes, sample_rate * 2);
    append_le16(bytes, 2);
    append_le16(bytes, 16);
    bytes.append("data");
    append_le32(bytes, data.size());
    return bytes + data;
}

bool write_wav(const QString& path, double seconds) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wav_bytes(seconds)) > 0;
}

bool make_mp3(const QString& wav_path, const QString& mp3_path) {
    return run(QStringLiteral("lame"), {QStringLiteral("--quiet"), wav_path, mp3_path}, mp3_path);
}

bool make_wma(const QString& wav_path, const QString& wma_path) {
    return run(
        QStringLiteral("ffmpeg"),
        {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
         QStringLiteral("-i"), wav_path, QStringLiteral("-c:a"), QStringLiteral("wmav2"), wma_path},
        wma_path);
}

void warm_up_mpv() {
    // The flag is set before playing, so later calls return at once even if this warm-up never
    // reached playing.
    static bool warm = false;
    if (warm) return;
    warm = true;
    TempDir dir;
    const QString path = dir.file(QStringLiteral("warm-up.wav"));
    write_wav(path, 0.2);
    MpvMediaPlayer player(mpv_test_options());
    player.set_url(path);
    player.play();
    wait_for([&] { return player.play_state() == MediaPlayer::PlayState::playing; });
}
