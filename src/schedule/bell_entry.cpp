#include "schedule/bell_entry.h"

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "schedule/amp_switch_off.h"
#include "schedule/ringing_session.h"
#include "sound/radio.h"
#include "sound/track_playback.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"
#include "sound/weather.h"

#include <QLabel>
#include <QTimer>

#include <climits>

namespace {

constexpr int weather_first_part_ms = 25000;
constexpr int weather_switch_off_seconds = 30;

const QString word_speech = QStringLiteral("语音朗读");
const QString word_radio = QStringLiteral("播电台");
const QString word_music = QStringLiteral("放音乐");
const QString word_weather = QStringLiteral("天气预报");

bool is_special(const QString& name) {
    return name == word_speech || name == word_radio || name == word_music || name == word_weather;
}

// One entry being rung or auditioned. After each wait it asks whether it is
// still the one to go on, and goes no further when it is not.
class EntryRun {
public:
    EntryRun(RingingSession& ringing, EntryMode mode)
        : ringing_(&ringing),
          mode_(mode),
          ring_ticket_(mode == EntryMode::ring ? ++ringing.entry_ticket : ringing.entry_ticket),
          audition_ticket_(mode == EntryMode::audition ? ++ringing.audition_ticket
                                                       : ringing.audition_ticket) {}

    QCoro::Task<bool> first_part(QString part) const;
    QCoro::Task<> plain_part(QString part) const;
    QCoro::Task<> audition_part(QString part) const;

private:
    MainWindow& window() const { return ringing_->window(); }
    ProgramState& state() const { return window().state(); }
    bool current() const {
        return ringing_->entry_ticket == ring_ticket_ &&
               (mode_ == EntryMode::ring || ringing_->audition_ticket == audition_ticket_);
    }
    // Lengths and broadcast times come from files and settings: the wait is
    // worked out wide and kept within what a timer takes.
    QCoro::Task<bool> wait(qint64 milliseconds) const;
    // L: the length in whole seconds of the medium whose length was read last.
    qint64 length() const { return state().media_length; }
    QDateTime now() const { return window().services().clock.now(); }
    QString bell_path(const QString& name) const { return bell_file_path(state().base_dir, name); }
    QString speech_path() const { return speech_file_path(state().base_dir); }
    void set_song(const QString& text) const { window().ui.当前歌曲->setText(text); }
    // A list position that exists: a fresh list or a stale index plays nothing.
    bool music_available() const {
        return state().track_index >= 1 && state().track_index <= state().music_list.size();
    }
    QCoro::Task<> play_file(QString path, bool single_item_look = true) const;
    void start_station() const;
    void start_music(bool release_hold = true) const;
    QCoro::Task<> speak_forecast() const;

    RingingSession* ringing_;
    EntryMode mode_;
    quint64 ring_ticket_;
    quint64 audition_ticket_;
};

QCoro::Task<bool> EntryRun::wait(qint64 milliseconds) const {
    const int bounded = static_cast<int>(qBound(qint64{0}, milliseconds, qint64{INT_MAX}));
    co_await window().services().scheduler.delay(bounded, ringing_);
    co_return current();
}

// A bell or the speech file: 时钟3, the single-item look, the start, and 300 ms
// later its length.
QCoro::Task<> EntryRun::play_file(QString path, bool single_item_look) const {
    window().时钟3->start(100);
    if (single_item_look) show_single_playing(window());
    const quint64 ticket = start_medium(window(), path);
    // Whatever came in between, the entry goes on with the length it has.
    co_await after_start(window(), ticket);
}

// A station index outside the list (a fresh install has station 0) plays nothing.
void EntryRun::start_station() const {
    const QString address = state().station_urls.at(state().timetable_station);
    if (!address.isEmpty()) start_medium(window(), address);
}

void EntryRun::start_music(bool release_hold) const {
    ProgramState& s = state();
    s.playback_kind = PlaybackKind::music;
    if (release_hold) s.amp_held_on = 0;
    s.current_media_path = s.music_list.at(s.track_index);
    stop_all_playback(window());
    show_music_playing(window());
    play_current_track(ringing_->playback());
}

// A forecast that waited for the day's first fetch may be spoken after a later
// entry has already started: that entry's stop would have cut it.
QCoro::Task<> EntryRun::speak_forecast() const {
    const EntryRun run = *this;  // nobody waits for this task: it keeps its own copy
    const int spoken = co_await speak_weather(run.ringing_->weather());
    if (spoken == 1 && !run.current() && run.state().speech_engine)
        run.state().speech_engine->stop();
}

// A combined entry's first part plays and has its time. False once a later
// entry has taken over.
QCoro::Task<bool> EntryRun::first_part(QString part) const {
    if (!is_special(part) || part == word_speech) {
        // A bell named here leaves current_media_path as it was.
        QString path = bell_path(part);
        if (part == word_speech) {
            stop_all_playback(window());
            path = state().current_media_path = speech_path();
        }
        co_await play_file(path);
        if (!current()) co_return false;
        set_song(part);
        co_return co_await wait(length() * 1000 + 1000);
    }
    if (part == word_radio) {
        set_song(word_radio);
        stop_all_playback(window());
        state().amp_held_on = 0;
        show_radio_playing(window());
        start_station();
        if (!co_await wait(qint64{state().broadcast_seconds} * 1000)) co_return false;
        stop_player(window());
        co_return true;
    }
    if (part == word_music) {
        if (!music_available()) co_return true;  // nothing plays, nothing is waited for
        start_music();
        if (!co_await wait(qint64{state().broadcast_seconds} * 1000)) co_return false;
        stop_all_playback(window());
        co_return true;
    }
    set_song(word_weather);
    stop_all_playback(window());
    const int spoken = co_await speak_weather(ringing_->weather());
    if (!current()) {
        if (spoken == 1 && state().speech_engine) state().speech_engine->stop();
        co_return false;
    }
    if (spoken == 1 || mode_ == EntryMode::audition) co_return co_await wait(weather_first_part_ms);
    co_return true;
}

// A plain entry or a second part: its bell file first, the words then play in
// its place; each sets the switch-off time.
QCoro::Task<> EntryRun::plain_part(QString part) const {
    ProgramState& s = state();
    set_song(part);
    s.current_media_path = bell_path(part);
    stop_all_playback(window());
    s.playback_kind = PlaybackKind::bell;
    const QString bell = s.current_media_path;
    co_await play_file(bell);
    if (!current()) co_return;
    s.amp_off_time = now().addSecs(length() + 1);

    if (part == word_speech) {
        stop_all_playback(window());
        const QString speech = s.current_media_path = speech_path();
        co_await play_file(speech);
        if (!current()) co_return;
        s.amp_off_time = now().addSecs(length() + 1);
        set_song(word_speech);
    } else if (part == word_radio) {
        s.amp_held_on = 0;
        s.amp_off_time = now().addSecs(s.broadcast_seconds);
        stop_all_playback(window());
        show_radio_playing(window());
        start_station();
    } else if (part == word_weather) {
        s.amp_off_time = now().addSecs(weather_switch_off_seconds);
        stop_all_playback(window());
        speak_forecast();  // the switch-off does not wait for a fetch
    } else if (part == word_music) {
        s.amp_off_time = now().addSecs(s.broadcast_seconds);
        if (music_available()) start_music();
    }
    switch_off_when_passed(*ringing_);
}

// A plain entry or a second part auditioned: its bell file first, the words
// then play in its place; nothing here touches the amplifier.
QCoro::Task<> EntryRun::audition_part(QString part) const {
    ProgramState& s = state();
    s.current_media_path = bell_path(part);
    set_song(part);
    stop_all_playback(window());
    const QString bell = s.current_media_path;
    co_await play_file(bell);
    if (!current()) co_return;

    if (part == word_speech) {
        stop_all_playback(window());
        const QString speech = s.current_media_path = speech_path();
        co_await play_file(speech, false);  // the buttons keep the stopped look
    } else if (part == word_weather) {
        stop_all_playback(window());
        speak_forecast();
    } else if (part == word_music) {
        if (music_available()) start_music(false);
    } else if (part == word_radio) {
        // As 开电台 plays it. It counts as a request, which ends this audition:
        // nothing of it is left to come.
        play_timetable_station(ringing_->playback());
    }
}

}  // namespace

QCoro::Task<> play_entry(RingingSession& ringing, QString entry, EntryMode mode) {
    const EntryRun run(ringing, mode);
    // An audition sets the kind once: its plain or second part keeps it, "音乐"
    // included after a first part of music.
    if (mode == EntryMode::audition) ringing.window().state().playback_kind = PlaybackKind::bell;
    QString part = entry;
    if (entry.indexOf(u'+') >= 1) {
        const QStringList parts = entry.split(u'+');
        stop_all_playback(ringing.window());
        show_single_playing(ringing.window());
        ringing.window().state().playback_kind = PlaybackKind::bell;
        const QString first = parts.value(0);
        if (!co_await run.first_part(first)) co_return;
        // An entry ending in "+" has an empty second part: it plays as a missing bell.
        part = parts.value(1);
    }
    if (mode == EntryMode::audition)
        co_await run.audition_part(part);
    else
        co_await run.plain_part(part);
}
