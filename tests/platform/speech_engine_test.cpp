#include "platform/espeak_speech_engine.h"

#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <gtest/gtest.h>
#include <mpv/client.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace {

using namespace std::chrono_literals;

const SoundClipPlayer::Options null_audio{
    {"ao", "null"}, {"audio-buffer", "0.02"}, {"ao-null-buffer", "0.02"}};

// Plays as fast as it can, for tests that only need each text to end.
SoundClipPlayer::Options fast_null_audio() {
    SoundClipPlayer::Options options = null_audio;
    options.emplace_back("ao-null-untimed", "yes");
    return options;
}

const QString sentence = QStringLiteral("今天天气晴，最高气温十五度");
// Some twenty seconds of speech, so it is still sounding when a test acts on it.
const QString long_text =
    QStringLiteral("下面开始播报天气预报：晴转多云，北风三到四级。").repeated(5);
// 100 KB of UTF-8: well over an hour of speech, a WAV of some 650 MB.
const QString very_long_text =
    QStringLiteral("下面开始播报天气预报：晴转多云，北风三到四级。").repeated(1500);
// A sound file of some 23 seconds, far less than the very long text needs.
constexpr std::int64_t small_file_limit = 1'000'000;

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 30s) {
    QDeadlineTimer deadline(limit);
    QTimer tick;
    tick.start(10);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

// speak_to_file, waited for: how the engine reported the file written.
SpeechFile write_speech(SpeechEngine& engine, const QString& text, const QString& path) {
    // Shared: a report that comes after the wait gave up finds it still there.
    auto written = std::make_shared<std::optional<SpeechFile>>();
    engine.speak_to_file(text, path, [written](SpeechFile outcome) { *written = outcome; });
    if (!wait_until([&] { return written->has_value(); })) {
        ADD_FAILURE() << "the file was never reported";
        return SpeechFile::not_written;
    }
    return **written;
}

// The texts as the engine reports them, collected on the test's thread.
struct Heard {
    QStringList speaking;
    QStringList spoken;
    QObject receiver;

    explicit Heard(EspeakSpeechEngine& engine) {
        QObject::connect(&engine, &EspeakSpeechEngine::speaking, &receiver,
                         [this](const QString& text) { speaking << text; });
        QObject::connect(&engine, &EspeakSpeechEngine::spoken, &receiver,
                         [this](const QString& text) { spoken << text; });
    }
};

struct WavHeader {
    bool riff = false;
    int format = 0;
    int channels = 0;
    int sample_rate = 0;
    int byte_rate = 0;
    int block_align = 0;
    int bits = 0;
    qsizetype data_offset = -1;
    qsizetype data_size = -1;
};

WavHeader parse_wav(const QByteArray& bytes) {
    WavHeader header;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return header;
    header.riff = qFromLittleEndian<quint32>(bytes.constData() + 4) == bytes.size() - 8;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const qsizetype size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const char* body = bytes.constData() + at + 8;
        if (id == "fmt " && size >= 16 && at + 8 + 16 <= bytes.size()) {
            header.format = qFromLittleEndian<quint16>(body);
            header.channels = qFromLittleEndian<quint16>(body + 2);
            header.sample_rate = static_cast<int>(qFromLittleEndian<quint32>(body + 4));
            header.byte_rate = static_cast<int>(qFromLittleEndian<quint32>(body + 8));
            header.block_align = qFromLittleEndian<quint16>(body + 12);
            header.bits = qFromLittleEndian<quint16>(body + 14);
        } else if (id == "data") {
            header.data_offset = at + 8;
            header.data_size = size;
        }
        at += 8 + size + (size & 1);
    }
    return header;
}

int peak_of(const QByteArray& bytes, const WavHeader& header) {
    int peak = 0;
    for (qsizetype at = header.data_offset; at + 2 <= header.data_offset + header.data_size;
         at += 2)
        peak = std::max(peak, std::abs(int(qFromLittleEndian<qint16>(bytes.constData() + at))));
    return peak;
}

struct MpvPlayback {
    double duration = -1;
    bool played_to_end = false;
};

// Opens the file in an mpv of its own, reads its duration and lets it play out.
MpvPlayback play_in_mpv(const QString& path) {
    MpvPlayback result;
    std::unique_ptr<mpv_handle, void (*)(mpv_handle*)> mpv(mpv_create(), mpv_terminate_destroy);
    for (const char* option : {"vo", "ao", "ao-null-untimed"})
        mpv_set_option_string(mpv.get(), option,
                              qstrcmp(option, "ao-null-untimed") == 0 ? "yes" : "null");
    if (mpv_initialize(mpv.get()) < 0) return result;
    const QByteArray native = QFile::encodeName(path);
    const char* command[] = {"loadfile", native.constData(), nullptr};
    if (mpv_command(mpv.get(), command) < 0) return result;
    for (;;) {
        const mpv_event* event = mpv_wait_event(mpv.get(), 10);
        if (event->event_id == MPV_EVENT_NONE) return result;
        if (event->event_id == MPV_EVENT_FILE_LOADED)
            mpv_get_property(mpv.get(), "duration", MPV_FORMAT_DOUBLE, &result.duration);
        if (event->event_id == MPV_EVENT_END_FILE) {
            const auto* end = static_cast<const mpv_event_end_file*>(event->data);
            result.played_to_end = end->reason == MPV_END_FILE_REASON_EOF;
            return result;
        }
    }
}

// The engine's sound files under `parent`, by path relative to it.
QStringList sound_files(const QString& parent) {
    QStringList files;
    QDirIterator it(parent, {QStringLiteral("*.wav")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) files << QDir(parent).relativeFilePath(it.next());
    return files;
}

// A value of /proc/self/status in KiB ("VmRSS", "VmHWM").
std::int64_t status_kib(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field) && line.at(qstrlen(field)) == ':')
            return line.mid(qstrlen(field) + 1).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// How far the process's resident memory rose above where it was while `run`
// ran, in bytes; empty where the kernel cannot reset the peak it keeps.
std::optional<std::int64_t> peak_growth(const std::function<void()>& run) {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1 || !clear.flush()) return {};
    clear.close();
    const std::int64_t before = status_kib("VmRSS");
    run();
    const std::int64_t peak = status_kib("VmHWM");
    if (before < 0 || peak < 0) return {};
    return (peak - before) * 1024;
}

}  // namespace

TEST(SpeechEngine, SpeaksChineseIntoAWavFileThatPlays) {
    struct Case {
        QString text;
        double min_seconds;
        double max_seconds;
    };
    const Case cases[] = {
        {sentence, 1.0, 10.0},
        {QStringLiteral("现在时间08:30，请同学们上课"), 1.0, 10.0},
        {QStringLiteral("下面 北京开始播报天气预报： 晴转多云 3℃~12℃ 北风3-4级  天气预报播报完毕"),
         3.0, 20.0},
    };
    EspeakSpeechEngine engine(null_audio);
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const QString path = dir.file(QStringLiteral("语音.wav"));
        ASSERT_EQ(write_speech(engine, c.text, path), SpeechFile::whole_text);
        const QByteArray bytes = dir.read(QStringLiteral("语音.wav"));
        const WavHeader header = parse_wav(bytes);
        EXPECT_TRUE(header.riff);
        EXPECT_EQ(header.format, 1);
        EXPECT_EQ(header.channels, 1);
        EXPECT_EQ(header.bits, 16);
        EXPECT_EQ(header.sample_rate, 22050);
        EXPECT_EQ(header.byte_rate, header.sample_rate * 2);
        EXPECT_EQ(header.block_align, 2);
        ASSERT_GT(header.data_size, 0);
        EXPECT_EQ(header.data_offset + header.data_size, bytes.size());
        const double seconds = double(header.data_size) / header.byte_rate;
        EXPECT_GE(seconds, c.min_seconds);
        EXPECT_LE(seconds, c.max_seconds);
        EXPECT_GT(peak_of(bytes, header), 3000) << "silence instead of speech";

        const MpvPlayback playback = play_in_mpv(path);
        EXPECT_NEAR(playback.duration, seconds, 0.1);
        EXPECT_TRUE(playback.played_to_end);
    }
}

TEST(SpeechEngine, WritingTheFileReplacesWholeOrNotAtAll) {
    EspeakSpeechEngine engine(null_audio);
    TempDir dir;
    const QString path = dir.file(QStringLiteral("语音.wav"));
    dir.write(QStringLiteral("语音.wav"), QByteArray(100000, 'x'));

    ASSERT_EQ(write_speech(engine, sentence, path), SpeechFile::whole_text);
    const QByteArray bytes = dir.read(QStringLiteral("语音.wav"));
    EXPECT_TRUE(parse_wav(bytes).riff);
    EXPECT_FALSE(bytes.contains("xxxx"));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("语音.wav")});

    // A folder that is not there: reported, and the engine goes on.
    EXPECT_EQ(write_speech(engine, sentence, dir.file(QStringLiteral("没有/语音.wav"))),
              SpeechFile::not_written);
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("没有"))));
    EXPECT_EQ(write_speech(engine, sentence, path), SpeechFile::whole_text);
}

TEST(SpeechEngine, SpeakReturnsAtOnceAndTextsAreSpokenInOrder) {
    // Hold the worker inside its first text while the test keeps handing texts over.
    QSemaphore worker_held;
    QSemaphore release_worker;
    std::atomic<bool> released_in_time{true};
    std::atomic<bool> first{true};
    EspeakSpeechEngine engine(fast_null_audio());
    Heard heard(engine);
    QObject::connect(
        &engine, &EspeakSpeechEngine::speaking, &engine,
        [&](const QString&) {
            if (!first.exchange(false)) return;
            worker_held.release();
            released_in_time = release_worker.tryAcquire(1, 20000);
        },
        Qt::DirectConnection);

    engine.speak(QStringLiteral("第一"));
    ASSERT_TRUE(worker_held.tryAcquire(1, 20000));
    engine.speak(QStringLiteral("第二"));
    engine.speak(QStringLiteral("第三"));
    release_worker.release();

    ASSERT_TRUE(wait_until([&] { return heard.spoken.size() == 3; }));
    EXPECT_TRUE(released_in_time);
    const QStringList order{QStringLiteral("第一"), QStringLiteral("第二"), QStringLiteral("第三")};
    EXPECT_EQ(heard.speaking, order);
    EXPECT_EQ(heard.spoken, order);
}

// One entry read again after each reading: the texts queued behind it follow
// its last reading, as they would follow so many copies.
TEST(SpeechEngine, ARepeatedTextIsReadItsCountOfTimesThenTheNextText) {
    EspeakSpeechEngine engine(fast_null_audio());
    Heard heard(engine);
    engine.speak_repeatedly(QStringLiteral("第一"), 3);
    engine.speak_repeatedly(QStringLiteral("不读"), 0);
    engine.speak_repeatedly(QStringLiteral("不读"), -1);
    engine.speak(QStringLiteral("第二"));

    ASSERT_TRUE(wait_until([&] { return heard.spoken.size() == 4; }));
    const QStringList order{QStringLiteral("第一"), QStringLiteral("第一"), QStringLiteral("第一"),
                            QStringLiteral("第二")};
    EXPECT_EQ(heard.speaking, order);
    EXPECT_EQ(heard.spoken, order);
}

// The largest count returns at once, and a stop ends it like any text.
TEST(SpeechEngine, AnyCountIsHandedOverAtOnceAndEndsAtTheStop) {
    EspeakSpeechEngine engine(fast_null_audio());
    Heard heard(engine);
    engine.speak_repeatedly(QStringLiteral("请安静"), std::numeric_limits<int>::max());
    ASSERT_TRUE(wait_until([&] { return heard.spoken.size() >= 3; }));

    engine.stop();
    engine.speak(QStringLiteral("以后"));
    ASSERT_TRUE(wait_until([&] { return heard.spoken.contains(QStringLiteral("以后")); }));
    // Nothing of the repeated text is read after the stop.
    const qsizetype later = heard.speaking.indexOf(QStringLiteral("以后"));
    EXPECT_EQ(heard.speaking.size(), later + 1);
    EXPECT_EQ(heard.spoken.last(), "以后");
    EXPECT_EQ(heard.spoken.count(QStringLiteral("请安静")) + 1, heard.spoken.size());
    EXPECT_FALSE(wait_until([&] { return heard.speaking.size() > later + 1; }, 300ms));
}

TEST(SpeechEngine, WritingAFileDoesNotWaitForTheSpeechQueue) {
    std::atomic<int> finished{0};
    EspeakSpeechEngine engine(null_audio);
    QObject::connect(
        &engine, &EspeakSpeechEngine::spoken, &engine, [&](const QString&) { ++finished; },
        Qt::DirectConnection);
    Heard heard(engine);
    engine.speak(long_text);
    engine.speak(long_text);
    ASSERT_TRUE(wait_until([&] { return !heard.speaking.isEmpty(); }));

    TempDir dir;
    EXPECT_EQ(write_speech(engine, sentence, dir.file(QStringLiteral("语音.wav"))),
              SpeechFile::whole_text);
    EXPECT_EQ(finished, 0);
}

// The speech window saves long texts: the GUI thread must not wait for the file.
TEST(SpeechEngine, WritingAFileReturnsAtOnceAndReportsOnTheCallersThread) {
    // Hold the worker inside a text, so that it cannot write the file yet.
    QSemaphore worker_held;
    QSemaphore release_worker;
    std::atomic<bool> first{true};
    EspeakSpeechEngine engine(fast_null_audio());
    QObject::connect(
        &engine, &EspeakSpeechEngine::speaking, &engine,
        [&](const QString&) {
            if (!first.exchange(false)) return;
            worker_held.release();
            release_worker.tryAcquire(1, 20000);
        },
        Qt::DirectConnection);
    engine.speak(QStringLiteral("第一"));
    ASSERT_TRUE(worker_held.tryAcquire(1, 20000));

    TempDir dir;
    const QString path = dir.file(QStringLiteral("语音.wav"));
    std::optional<SpeechFile> written;
    QThread* reported_on = nullptr;
    engine.speak_to_file(sentence, path, [&](SpeechFile outcome) {
        written = outcome;
        reported_on = QThread::currentThread();
    });
    EXPECT_FALSE(written.has_value());
    EXPECT_FALSE(QFile::exists(path));
    release_worker.release();

    ASSERT_TRUE(wait_until([&] { return written.has_value(); }));
    EXPECT_EQ(*written, SpeechFile::whole_text);
    EXPECT_EQ(reported_on, QThread::currentThread());
    EXPECT_TRUE(parse_wav(dir.read(QStringLiteral("语音.wav"))).riff);
}

TEST(SpeechEngine, StopAndResetCutTheTextAndDropTheQueue) {
    for (const bool use_reset : {false, true}) {
        SCOPED_TRACE(use_reset ? "reset" : "stop");
        EspeakSpeechEngine engine(null_audio);
        Heard heard(engine);
        engine.speak(long_text);
        engine.speak(QStringLiteral("第二"));
        engine.speak(QStringLiteral("第三"));
        ASSERT_TRUE(wait_until([&] { return !heard.speaking.isEmpty(); }));

        use_reset ? engine.reset() : engine.stop();
        // A later text is spoken next: nothing queued before the stop comes first.
        engine.speak(QStringLiteral("以后"));
        ASSERT_TRUE(wait_until([&] { return !heard.spoken.isEmpty(); }, 15s));
        EXPECT_EQ(heard.speaking, (QStringList{long_text, QStringLiteral("以后")}));
        EXPECT_EQ(heard.spoken, QStringList{QStringLiteral("以后")});
    }
}

TEST(SpeechEngine, StopWithNothingToSpeakLeavesTheEngineReady) {
    EspeakSpeechEngine engine(fast_null_audio());
    Heard heard(engine);
    engine.stop();
    engine.reset();
    engine.speak(QStringLiteral("第一"));
    ASSERT_TRUE(wait_until([&] { return heard.spoken.size() == 1; }));
}

TEST(SpeechEngine, DestroyingABusyEngineEndsCleanly) {
    enum class Moment { just_handed_over, while_sounding, with_texts_queued, writing_a_file };
    for (const Moment moment : {Moment::just_handed_over, Moment::while_sounding,
                                Moment::with_texts_queued, Moment::writing_a_file}) {
        SCOPED_TRACE(static_cast<int>(moment));
        auto engine = std::make_unique<EspeakSpeechEngine>(null_audio);
        Heard heard(*engine);
        engine->speak(long_text);
        if (moment != Moment::just_handed_over) {
            ASSERT_TRUE(wait_until([&] { return !heard.speaking.isEmpty(); }));
        }
        if (moment == Moment::with_texts_queued) {
            for (int i = 0; i < 20; ++i) engine->speak(long_text);
        }
        TempDir dir;
        bool reported = false;
        if (moment == Moment::writing_a_file) {
            engine->speak_to_file(long_text, dir.file(QStringLiteral("语音.wav")),
                                  [&reported](SpeechFile) { reported = true; });
        }
        engine.reset();
        QCoreApplication::processEvents();
        EXPECT_TRUE(heard.spoken.isEmpty());
        EXPECT_FALSE(reported);
    }
}

TEST(SpeechEngine, FactoryMakesAWorkingEngine) {
    std::unique_ptr<SpeechEngine> engine = make_speech_engine();
    TempDir dir;
    EXPECT_EQ(write_speech(*engine, sentence, dir.file(QStringLiteral("语音.wav"))),
              SpeechFile::whole_text);
}

// The sound of a text too long for the largest file is written up to that size
// and ends there: the file is whole, plays, and says it holds the beginning only.
TEST(SpeechEngine, AFileOfATextTooLongStopsAtTheLargestSize) {
    TempDir dir;
    EspeakSpeechEngine engine(null_audio, {dir.path(), small_file_limit});
    const QString path = dir.file(QStringLiteral("语音.wav"));
    ASSERT_EQ(write_speech(engine, very_long_text, path), SpeechFile::beginning_only);
    const QByteArray bytes = dir.read(QStringLiteral("语音.wav"));
    const WavHeader header = parse_wav(bytes);
    EXPECT_TRUE(header.riff);
    EXPECT_EQ(header.data_offset + header.data_size, bytes.size());
    EXPECT_LE(bytes.size(), small_file_limit);
    // Cut at the size itself, not a whole piece of sound earlier.
    EXPECT_GE(bytes.size(), small_file_limit - 2);
    EXPECT_GT(peak_of(bytes, header), 3000);
    const MpvPlayback playback = play_in_mpv(path);
    EXPECT_NEAR(playback.duration, double(header.data_size) / header.byte_rate, 0.1);
    EXPECT_TRUE(playback.played_to_end);

    // Only that text was cut: the engine goes on with the next.
    EXPECT_EQ(write_speech(engine, sentence, path), SpeechFile::whole_text);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("语音.wav")});
}

// Spoken, such a text is read up to the largest file, and the caller hears of it
// on its own thread, once for all its readings; a text that fits is not reported.
TEST(SpeechEngine, ASpokenTextTooLongIsReadUpToTheLargestSizeAndReported) {
    TempDir dir;
    EspeakSpeechEngine engine(null_audio, {dir.path(), small_file_limit});
    Heard heard(engine);
    QStringList cut;
    QThread* reported_on = nullptr;
    const auto report = [&](const QString& which) {
        return [&, which] {
            cut << which;
            reported_on = QThread::currentThread();
        };
    };
    engine.speak_repeatedly(sentence, 1, report(QStringLiteral("fits")));
    engine.speak_repeatedly(very_long_text, 2, report(QStringLiteral("too long")));
    ASSERT_TRUE(wait_until([&] { return heard.speaking.contains(very_long_text); }));
    ASSERT_TRUE(wait_until([&] { return !cut.isEmpty(); }));
    EXPECT_EQ(cut, QStringList{QStringLiteral("too long")});
    EXPECT_EQ(reported_on, QThread::currentThread());
    EXPECT_EQ(heard.spoken, QStringList{sentence});

    const QStringList files = sound_files(dir.path());
    ASSERT_EQ(files.size(), 1) << files.join(u' ').toStdString();
    const qint64 size = QFileInfo(dir.file(files[0])).size();
    EXPECT_LE(size, small_file_limit);
    EXPECT_GE(size, small_file_limit - 2);
    engine.stop();
}

// The sound being played is kept in a folder of the engine's own, which a second
// engine (a second copy of the program) leaves alone and which goes with its engine.
TEST(SpeechEngine, TheSoundIsKeptInAFolderOfTheEnginesOwn) {
    TempDir parent;
    const auto own_folders = [&] {
        return QDir(parent.path())
            .entryList({QStringLiteral("quelv-spoken-*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    };
    auto first = std::make_unique<EspeakSpeechEngine>(null_audio, SpeechFileLimits{parent.path()});
    Heard heard_first(*first);
    first->speak(long_text);
    ASSERT_TRUE(wait_until([&] { return !heard_first.speaking.isEmpty(); }));
    const QStringList first_folder = own_folders();
    ASSERT_EQ(first_folder.size(), 1);
    EXPECT_EQ(sound_files(parent.path()), QStringList{first_folder[0] + QStringLiteral("/1.wav")});
    EXPECT_EQ(QFileInfo(parent.file(first_folder[0])).permissions() & 0x0077, 0)
        << "others may look inside";

    auto second = std::make_unique<EspeakSpeechEngine>(null_audio, SpeechFileLimits{parent.path()});
    Heard heard_second(*second);
    second->speak(long_text);
    ASSERT_TRUE(wait_until([&] { return !heard_second.speaking.isEmpty(); }));
    EXPECT_EQ(own_folders().size(), 2);
    EXPECT_EQ(sound_files(parent.path()).size(), 2);
    EXPECT_TRUE(QFile::exists(parent.file(first_folder[0] + QStringLiteral("/1.wav"))));

    first.reset();
    const QStringList left = own_folders();
    ASSERT_EQ(left.size(), 1);
    EXPECT_NE(left[0], first_folder[0]);
    second.reset();
    EXPECT_EQ(QDir(parent.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{});
}

// Nothing grows with the text: synthesising some twenty minutes of speech (a WAV of
// 52 MB) leaves the resident memory about where it was, written to a file or spoken.
TEST(SpeechEngine, MemoryDoesNotGrowWithTheText) {
    const QString text =
        QStringLiteral("下面开始播报天气预报：晴转多云，北风三到四级。").repeated(200);
    // Under a third of the WAV: sound held in memory even once passes it.
    constexpr std::int64_t bound = 16 << 20;
    TempDir dir;
    TempDir sounds;
    EspeakSpeechEngine engine(null_audio, {sounds.path()});
    Heard heard(engine);
    // The libraries and the sound output are loaded before measuring.
    ASSERT_EQ(write_speech(engine, sentence, dir.file(QStringLiteral("a.wav"))),
              SpeechFile::whole_text);
    engine.speak(sentence);
    ASSERT_TRUE(wait_until([&] { return heard.speaking.size() == 1; }));
    engine.stop();

    for (const bool to_file : {true, false}) {
        SCOPED_TRACE(to_file ? "written to a file" : "spoken");
        qint64 wav_size = 0;
        const std::optional<std::int64_t> growth = peak_growth([&] {
            if (to_file) {
                const QString path = dir.file(QStringLiteral("语音.wav"));
                ASSERT_EQ(write_speech(engine, text, path), SpeechFile::whole_text);
                wav_size = QFileInfo(path).size();
            } else {
                engine.speak(text);
                ASSERT_TRUE(wait_until([&] { return heard.speaking.contains(text); }));
                const QStringList files = sound_files(sounds.path());
                ASSERT_EQ(files.size(), 1);
                wav_size = QFileInfo(sounds.file(files[0])).size();
                engine.stop();
            }
        });
        if (!growth) GTEST_SKIP() << "the kernel cannot reset the peak resident memory";
        EXPECT_GT(wav_size, 3 * bound);
#if !defined(__SANITIZE_ADDRESS__)
        // The address sanitizer keeps freed memory aside for a while, so there the
        // resident figure rises with what was ever allocated, however briefly.
        EXPECT_LT(*growth, bound) << "the WAV has " << wav_size << " bytes";
#endif
    }
}
