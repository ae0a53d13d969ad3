/*
 * Runs all speech on one worker thread. The public calls only append to the text queue or the
 * file-job queue under the mutex and wake the worker. The worker synthesises each queued text into
 * a numbered WAV file in its sound folder, plays that file the requested number of times, then
 * deletes it. A stop clears the queue and raises the generation, so texts from an older generation
 * are dropped whether queued or playing. Player end notices reach the worker through a flag,
 * results go back through the mailbox, and the destructor sets quitting and joins the worker.
 */
#include "platform/espeak_speech_engine.h"

#include "platform/atomic_file.h"
#include "platform/espeak_synthesizer.h"
#include "platform/speech_sound_folder.h"
#include "platform/wav_file.h"

#include <QDir>
#include <QFile>

#include <optional>
#include <utility>
#include <vector>

// One speak_to_file request; its `done` is moved into the report posted back, so the worker never
// calls it itself.
struct EspeakSpeechEngine::FileJob {
    QString text;
    QString path;
    std::function<void(SpeechFile written)> done;
};

// Lives on the worker thread: synthesises the queued texts one by one and plays
// each through the sound output, writing files in between.
class EspeakSpeechEngine::Worker {
public:
    explicit Worker(EspeakSpeechEngine& engine)
        : engine_(engine),
          sound_folder_(engine.files_.folder_parent.isEmpty() ? QDir::tempPath()
                                                              : engine.files_.folder_parent) {}

    void run();

private:
    // The entry on the output. A clip of 0 means nothing is playing, and only then does the run
    // loop take the next queued text.
    struct Playing {
        std::int64_t clip = 0;
        QString text;
        std::uint64_t generation = 0;
        QString path;
        int readings_left = 0;  // this one included
    };

    // Only a playing entry can be stale: it is stale once a stop has moved the engine's generation
    // past the one it was queued in.
    bool playing_stale() const {
        return playing_.clip != 0 && playing_.generation != engine_.generation_;
    }
    // Both start with the first text, so that their libraries need not load
    // while the program starts.
    EspeakSynthesizer& synthesizer();
    SoundClipPlayer& player();
    SpeechFile write_sound(const QString& text, QIODevice& file,
                           const std::function<bool()>& stopped);
    void write_file(FileJob& job);
    void start(Queued& queued);
    void reading_ended(bool completed);
    void play_reading();
    void finish_playing();

    EspeakSpeechEngine& engine_;
    std::optional<EspeakSynthesizer> synthesizer_;
    SpeechSoundFolder sound_folder_;
    Playing playing_;
    // Names each sound file: the first clip is "1.wav", the next "2.wav".
    std::uint64_t clips_made_ = 0;
};

void EspeakSpeechEngine::Worker::run() {
    for (;;) {
        std::deque<FileJob> jobs;
        bool player_events = false;
        {
            std::unique_lock lock(engine_.mutex_);
            // A queued text does not wake the worker while a clip is playing, so only one entry is
            // ever on the output.
            engine_.wakeup_.wait(lock, [this] {
                return engine_.quitting_ || !engine_.file_jobs_.empty() || engine_.player_events_ ||
                       playing_stale() || (playing_.clip == 0 && !engine_.queue_.empty());
            });
            if (engine_.quitting_) break;
            // File jobs are taken all at once and written outside the lock, so callers never wait
            // on synthesis.
            jobs.swap(engine_.file_jobs_);
            player_events = std::exchange(engine_.player_events_, false);
        }
        for (FileJob& job : jobs) write_file(job);
        if (player_events) {
            for (const SoundClipPlayer::Ended& ended : player().take_ended()) {
                // Notices for clips already finished or replaced are ignored.
                if (playing_.clip == 0 || ended.clip != playing_.clip) continue;
                reading_ended(ended.completed);
            }
        }
        // After a stop the playing clip is cut and its file removed, so the next text of the new
        // generation can start in the same pass.
        if (playing_stale()) {
            player().stop();
            finish_playing();
        }
        if (playing_.clip == 0) {
            std::optional<Queued> next;
            {
                std::lock_guard lock(engine_.mutex_);
                if (!engine_.queue_.empty()) {
                    next = std::move(engine_.queue_.front());
                    engine_.queue_.pop_front();
                }
            }
            if (next) start(*next);
        }
    }
    // On quitting, a clip still playing is stopped and its file removed before the worker ends.
    if (playing_.clip != 0) {
        player().stop();
        finish_playing();
    }
}

EspeakSynthesizer& EspeakSpeechEngine::Worker::synthesizer() {
    if (!synthesizer_) synthesizer_.emplace();
    return *synthesizer_;
}

SoundClipPlayer& EspeakSpeechEngine::Worker::player() {
    if (!engine_.player_) {
        // The output outlives this worker: its wakeups go to the engine.
        EspeakSpeechEngine& engine = engine_;
        // The callback sets the flag under the mutex so that the wait predicate sees it, then
        // wakes the worker after unlocking.
        engine.player_ = std::make_unique<SoundClipPlayer>(engine.audio_options_, [&engine] {
            {
                std::lock_guard lock(engine.mutex_);
                engine.player_events_ = true;
            }
            engine.wakeup_.notify_one();
        });
    }
    return *engine_.player_;
}

// The sound goes into the file as it comes, so that only the file grows with the
// text, and synthesis ends where the file is full.
SpeechFile EspeakSpeechEngine::Worker::write_sound(const QString& text, QIODevice& file,
                                                   const std::function<bool()>& stopped) {
    if (!synthesizer().ready()) return SpeechFile::not_written;
    WavWriter wav(file, synthesizer().sample_rate(), engine_.files_.max_file_bytes);
    const bool whole = synthesizer().synthesize(text, [&](std::span<const std::int16_t> samples) {
        // Answering false ends synthesis, so `whole` is false both when the writer refuses more
        // samples and when the caller has stopped.
        return wav.append(samples) && !stopped();
    });
    // A full file keeps its beginning: not whole but full gives beginning_only. Not whole and not
    // full (stopped or failed) gives not_written, as does a header that cannot be finished.
    if (!(whole || wav.full()) || !wav.finish()) return SpeechFile::not_written;
    return whole ? SpeechFile::whole_text : SpeechFile::beginning_only;
}

void EspeakSpeechEngine::Worker::write_file(FileJob& job) {
    AtomicFileWriter file(job.path);
    SpeechFile written = SpeechFile::not_written;
    if (file.open()) {
        // File jobs stop only for quitting; a stop() does not cut them.
        written = write_sound(job.text, file.device(), [this] { return engine_.quitting_.load(); });
        // The file counts as written only once commit succeeds.
        if (written != SpeechFile::not_written && !file.commit()) written = SpeechFile::not_written;
    }
    // Reported on the engine's own thread, which alone holds the callback from now
    // on; an engine being destroyed drops the report.
    engine_.reports_.post([done = std::move(job.done), written] {
        if (done) done(written);
    });
}

void EspeakSpeechEngine::Worker::start(Queued& queued) {
    if (!sound_folder_.valid()) return;
    const QString path =
        sound_folder_.file(QString::number(++clips_made_) + QStringLiteral(".wav"));
    QFile file(path);
    SpeechFile written = SpeechFile::not_written;
    if (file.open(QIODevice::WriteOnly)) {
        // Playback synthesis also stops when a stop() moves the generation past this text's.
        written = write_sound(queued.text, file, [this, &queued] {
            return engine_.quitting_ || queued.generation != engine_.generation_;
        });
    }
    file.close();
    // A file holding no samples beyond its header is removed too, so a text that gave no sound
    // plays nothing.
    if (written == SpeechFile::not_written || file.size() <= wav_header_bytes) {
        file.remove();
        return;
    }
    // The cut_short callback is posted only when the file was truncated at its size limit.
    if (written == SpeechFile::beginning_only && queued.cut_short) {
        engine_.reports_.post(std::move(queued.cut_short));
    }
    // The clip stays 0 until play_reading gets one from the player.
    playing_ = {0, queued.text, queued.generation, path, queued.readings};
    play_reading();
}

// The same sound again while readings are left; a reading that failed or was cut
// ends the entry, so that a broken sound output cannot spin through the count.
void EspeakSpeechEngine::Worker::reading_ended(bool completed) {
    if (completed) Q_EMIT engine_.spoken(playing_.text);
    // With 3 readings, the first completion leaves 2 and plays again, the second leaves 1 and
    // plays again, and the third reaches 0 and finishes.
    if (completed && --playing_.readings_left > 0 && !playing_stale()) {
        play_reading();
    } else {
        finish_playing();
    }
}

void EspeakSpeechEngine::Worker::play_reading() {
    playing_.clip = player().play(playing_.path);
    // A clip the player could not start ends the entry at once, so no speaking signal is emitted.
    if (playing_.clip == 0) {
        finish_playing();
        return;
    }
    Q_EMIT engine_.speaking(playing_.text);
}

void EspeakSpeechEngine::Worker::finish_playing() {
    // The sound file is removed whenever an entry ends, however it ended.
    QFile::remove(playing_.path);
    playing_ = {};
}

EspeakSpeechEngine::EspeakSpeechEngine(const SoundClipPlayer::Options& audio_options,
                                       SpeechFileLimits files)
    : audio_options_(audio_options), files_(std::move(files)) {
    // The worker is built on the worker thread itself and lives only for run().
    thread_ = std::thread([this] { Worker(*this).run(); });
}

EspeakSpeechEngine::~EspeakSpeechEngine() {
    {
        std::lock_guard lock(mutex_);
        quitting_ = true;
    }
    wakeup_.notify_one();
    thread_.join();
}

void EspeakSpeechEngine::speak(const QString& text) { speak_repeatedly(text, 1); }

void EspeakSpeechEngine::speak_repeatedly(const QString& text, int times,
                                          std::function<void()> cut_short) {
    // A count below 1 queues nothing.
    if (times < 1) return;
    {
        std::lock_guard lock(mutex_);
        // Each text is stamped with the generation current when it is queued, which is how a later
        // stop() recognises it.
        queue_.push_back({text, generation_, times, std::move(cut_short)});
    }
    wakeup_.notify_one();
}

void EspeakSpeechEngine::speak_to_file(const QString& text, const QString& wav_path,
                                       std::function<void(SpeechFile written)> done) {
    {
        std::lock_guard lock(mutex_);
        file_jobs_.push_back({text, wav_path, std::move(done)});
    }
    wakeup_.notify_one();
}

void EspeakSpeechEngine::stop() {
    {
        std::lock_guard lock(mutex_);
        queue_.clear();
        // Raising the generation makes a playing entry stale, which the wait predicate catches.
        ++generation_;
    }
    wakeup_.notify_one();
}

void EspeakSpeechEngine::reset() {
    // Nothing here ever pauses, so an engine that has stopped is ready again.
    stop();
}

std::unique_ptr<SpeechEngine> make_speech_engine() {
    return std::make_unique<EspeakSpeechEngine>();
}
