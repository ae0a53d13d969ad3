#pragma once

#include "platform/mailbox.h"
#include "platform/sound_clip_player.h"
#include "platform/speech_engine.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

class EspeakSynthesizer;

// Where the engine keeps the sound it plays, and how large a sound file may grow.
struct SpeechFileLimits {
    // Holds the engine's own folder (SpeechSoundFolder); empty: the temporary folder.
    QString folder_parent;
    // 200 MiB: some 79 minutes of speech at espeak-ng's 22,050 samples a second.
    std::int64_t max_file_bytes = 200 * 1024 * 1024;
};

// The speech engine on espeak-ng. One worker thread owns the synthesizer and the
// sound output; the calls only hand it work.
class EspeakSpeechEngine : public QObject, public SpeechEngine {
    Q_OBJECT
public:
    // audio_options: mpv options of the sound output; tests pass ao=null.
    explicit EspeakSpeechEngine(const SoundClipPlayer::Options& audio_options = {},
                                SpeechFileLimits files = {});
    ~EspeakSpeechEngine() override;

    void speak(const QString& text) override;
    void speak_repeatedly(const QString& text, int times,
                          std::function<void()> cut_short = {}) override;
    void speak_to_file(const QString& text, const QString& wav_path,
                       std::function<void(SpeechFile written)> done) override;
    void stop() override;
    void reset() override;

Q_SIGNALS:
    // Both are emitted on the worker thread, once for each reading.
    void speaking(const QString& text);  // its sound has started
    void spoken(const QString& text);    // its sound has played to the end

private:
    struct Queued {
        QString text;
        std::uint64_t generation;
        int readings;
        std::function<void()> cut_short;
    };
    struct FileJob;
    class Worker;

    std::mutex mutex_;
    std::condition_variable wakeup_;
    std::deque<Queued> queue_;
    std::deque<FileJob> file_jobs_;
    bool player_events_ = false;
    // A stop makes a new generation; texts of an older one are dropped.
    std::atomic<std::uint64_t> generation_{0};
    std::atomic<bool> quitting_{false};
    const SoundClipPlayer::Options audio_options_;
    const SpeechFileLimits files_;
    std::unique_ptr<SoundClipPlayer> player_;  // made and used on the worker
    // Reports from the worker to this object's thread; those still on their way
    // when the engine goes are dropped with it.
    Mailbox reports_;
    std::thread thread_;
};

// The engine the program speaks with, on the machine's audio output.
std::unique_ptr<SpeechEngine> make_speech_engine();
