#pragma once

#include <QString>
#include <functional>

// How a text went into a sound file.
enum class SpeechFile {
    not_written,
    whole_text,
    // The file reached its largest size: the rest of the text is not in it.
    beginning_only,
};

// The one text-to-speech engine of the program.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Queues the text and returns at once; texts are spoken in the order given.
    virtual void speak(const QString& text) = 0;
    // Queues the text to be read `times` times in a row, as one entry that is read
    // again each time a reading has finished: any count is handed over at once and
    // holds no copies. A count below 1 queues nothing. A text too long for the
    // largest sound file is read up to there only; `cut_short` then runs, later and
    // on the thread that made the engine, unless the text was stopped first or the
    // engine destroyed.
    virtual void speak_repeatedly(const QString& text, int times,
                                  std::function<void()> cut_short = {}) = 0;
    // Writes the spoken text as a WAV file, replacing a file already there, and
    // only as much of it as the largest sound file holds. Returns at once; `done`
    // runs later, on the thread that made the engine, with how the file was
    // written. An engine destroyed first never runs it.
    virtual void speak_to_file(const QString& text, const QString& wav_path,
                               std::function<void(SpeechFile written)> done) = 0;
    // Ends the text being spoken and drops every queued text.
    virtual void stop() = 0;
    // Made when the speech window closes: afterwards the engine is ready and not paused.
    virtual void reset() = 0;
};
