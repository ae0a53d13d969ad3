#pragma once

#include <QList>
#include <QStringList>
#include <utility>

#include "platform/atomic_file.h"
#include "platform/speech_engine.h"
#include "support/media_files.h"

// A speech engine that notes each call ("speak:<text>", "speak×<times>:<text>",
// "stop", "reset", "file:<text>"). A file asked for is written only when the test says, as the
// real engine writes it later on its own thread: write_files() writes each
// (a short tone, or `file_bytes` when set) and then reports it as `file_outcome`
// says. The reports of texts cut short are kept in `cut_short` for the test to run.
class RecordingSpeech final : public SpeechEngine {
public:
    void speak(const QString& text) override { calls << QStringLiteral("speak:") + text; }
    void speak_repeatedly(const QString& text, int times,
                          std::function<void()> cut_short_report = {}) override {
        calls << QStringLiteral("speak×%1:").arg(times) + text;
        if (cut_short_report) cut_short << std::move(cut_short_report);
    }
    void speak_to_file(const QString& text, const QString& wav_path,
                       std::function<void(SpeechFile written)> done) override {
        calls << QStringLiteral("file:") + text;
        files.append({wav_path, std::move(done)});
    }
    void stop() override { calls << QStringLiteral("stop"); }
    void reset() override { calls << QStringLiteral("reset"); }

    void write_files() {
        const QList<File> asked = std::exchange(files, {});
        for (const File& file : asked) {
            const bool written =
                write_file_atomically(file.path, file_bytes.isNull() ? wav_bytes(0.5) : file_bytes);
            file.done(written ? file_outcome : SpeechFile::not_written);
        }
    }

    struct File {
        QString path;
        std::function<void(SpeechFile written)> done;
    };
    QStringList calls;
    QList<File> files;
    QByteArray file_bytes;
    SpeechFile file_outcome = SpeechFile::whole_text;
    QList<std::function<void()>> cut_short;
};
