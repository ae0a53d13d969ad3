#pragma once

#include <QString>

#include <functional>

// The one text-to-speech engine of the program.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Queues the text and returns at once; texts are spoken in the order given.
    virtual void speak(const QString& text) = 0;
    // Queues the text to be read `times` times in a row, as one entry that is read
    // again each time a reading has finished: any count is handed over at once and
    // holds no copies. A count below 1 queues nothing.
    virtual void speak_repeatedly(const QString& text, int times) = 0;
    // Writes the spoken text as a WAV file, replacing a file already there. Returns
    // at once; `done` runs later, on the thread that made the engine, with whether
    // the file was written. An engine destroyed first never runs it.
    virtual void speak_to_file(const QString& text, const QString& wav_path,
                               std::function<void(bool written)> done) = 0;
    // Ends the text being spoken and drops every queued text.
    virtual void stop() = 0;
    // Made when the speech window closes: afterwards the engine is ready and not paused.
    virtual void reset() = 0;
};
