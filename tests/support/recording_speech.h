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
// (a short tone, or `file_bytes` when set) and then reports it.
class RecordingSpeech final : public SpeechEngine {
public:
    void speak(const QString& text) override { calls << QStringLiteral("speak:") + text; }
    void speak_repeatedly(const QString& text, int times) override {
        calls << QStringLiteral("speak×%1:").arg(times) + text;
    }
    void speak_to_file(const QString& text, const QString& wav_path,
                       std::function<void(bool written)> done) override {
        calls << QStringLiteral("file:") + text;
        files.append({wav_path, std::move(done)});
    }
    void stop() override { calls << QStringLiteral("stop"); }
    void reset() override { calls << QStringLiteral("reset"); }

    void write_files() {
        const QList<File> asked = std::exchange(files, {});
        for (const File& file : asked)
            file.done(write_file_atomically(file.path,
                                            file_bytes.isNull() ? wav_bytes(0.5) : file_bytes));
    }

    struct File {
        QString path;
        std::function<void(bool written)> done;
    };
    QStringList calls;
    QList<File> files;
    QByteArray file_bytes;
};
