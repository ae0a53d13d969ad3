#include "schedule/ringing_engine.h"

#include "core/bell_list.h"
#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/date_time_text.h"
#include "platform/media_player.h"
#include "platform/second_ticker.h"
#include "schedule/ringing_session.h"
#include "schedule/weekday_override.h"
#include "sound/music_list_file.h"
#include "sound/relay.h"
#include "sound/track_playback.h"
#include "sound/transport.h"
#include "sound/transport_looks.h"
#include "sound/weather.h"

#include <QLabel>
#include <QSlider>
#include <QTimer>

#include <climits>

namespace {

constexpr int rows_not_rung_colour = 12607488;
constexpr int rung_row_colour = 255;
constexpr int weather_first_part_ms = 25000;
constexpr int weather_switch_off_seconds = 30;

const QString word_speech = QStringLiteral("语音朗读");
const QString word_radio = QStringLiteral("播电台");
const QString word_music = QStringLiteral("放音乐");
const QString word_weather = QStringLiteral("天气预报");

bool is_special(const QString& name) {
    return name == word_speech || name == word_radio || name == word_music || name == word_weather;
}

void switch_off(MainWindow& window, const QDateTime& second);

// One entry being rung: its steps run one after another, each wait on the
// scheduler, and stop as soon as a later entry has started.
class EntryRun {
public:
    EntryRun(MainWindow& window, quint64 ticket) : window_(&window), ticket_(ticket) {}

    void ring(const QString& entry) const;

private:
    ProgramState& state() const { return window_->state(); }
    bool current() const { return ringing_session(*window_).entry_ticket == ticket_; }
    // Lengths and broadcast times come from files and settings: the wait is
    // worked out wide and kept within what a timer takes.
    void after(qint64 milliseconds, std::function<void()> step) const {
        const EntryRun run = *this;
        const int wait = static_cast<int>(qBound(qint64{0}, milliseconds, qint64{INT_MAX}));
        window_->services().scheduler.after(wait, window_, [run, step = std::move(step)] {
            if (run.current()) step();
        });
    }
    // L: the length in whole seconds of the medium started last.
    qint64 length() const { return window_->ui.多功能条1->maximum(); }
    QDateTime now() const { return window_->services().clock.now(); }
    QString bell_path(const QString& name) const { return bell_file_path(state().base_dir, name); }
    QString speech_path() const { return state().base_dir + QStringLiteral("/铃声/语音.wav"); }
    void set_song(const QString& text) const { window_->ui.当前歌曲->setText(text); }
    void settle() const;
    // A list position that exists: a fresh list or a stale index plays nothing.
    bool music_available() const {
        return state().track_index >= 1 && state().track_index <= state().music_list.size();
    }
    void start_station() const;
    // A forecast that waited for the day's first fetch may be spoken after a later
    // entry has already started: that entry's stop would have cut it.
    void silence_stale_forecast(int spoken) const {
        if (spoken == 1 && state().speech_engine) state().speech_engine->stop();
    }
    void start(const QString& path, std::function<void()> then) const;

    void first_part(const QString& first, const QString& second) const;
    void plain_part(const QString& part) const;
    void special_plain_part(const QString& part) const;

    MainWindow* window_;
    quint64 ticket_;
};

// The entry has set its own switch-off time: from now on the tick acts on it. A
// time in a second the tick has already handled gets its switch-off at once, as
// it would have with the ring inside the tick.
void EntryRun::settle() const {
    RingingSession& session = ringing_session(*window_);
    session.entry_settling = false;
    const QDateTime& handled = session.handled_second;
    const QDateTime& off = state().amp_off_time;
    if (handled.isValid() && off.isValid() && off < handled.addSecs(1)) switch_off(*window_, handled);
}

void EntryRun::start(const QString& path, std::function<void()> then) const {
    const EntryRun run = *this;
    start_medium(*window_, path, [run, then = std::move(then)] {
        if (run.current()) then();
    });
}

// A station index outside the list (a fresh install has station 0) plays nothing.
void EntryRun::start_station() const {
    const QString address = state().station_urls.at(state().timetable_station);
    if (address.isEmpty()) return;
    window_->player()->set_url(address);
    window_->player()->play();
}

void EntryRun::ring(const QString& entry) const {
    const qsizetype plus = entry.indexOf(u'+');
    if (plus < 1) {
        plain_part(entry);
        return;
    }
    const QStringList parts = entry.split(u'+');
    stop_all_playback(*window_);
    show_single_playing(*window_);
    state().playback_kind = QStringLiteral("铃声");
    // An entry ending in "+" has an empty second part: it plays as a missing bell.
    first_part(parts.value(0), parts.value(1));
}

void EntryRun::first_part(const QString& first, const QString& second) const {
    const EntryRun run = *this;
    auto then_second = [run, second] { run.plain_part(second); };
    if (!is_special(first)) {
        start(bell_path(first), [run, first, then_second] {
            run.set_song(first);
            run.after(run.length() * 1000 + 1000, then_second);
        });
    } else if (first == word_speech) {
        stop_all_playback(*window_);
        state().current_media_path = speech_path();
        start(state().current_media_path, [run, then_second] {
            run.set_song(word_speech);
            run.after(run.length() * 1000 + 1000, then_second);
        });
    } else if (first == word_radio) {
        set_song(word_radio);
        stop_all_playback(*window_);
        state().amp_held_on = 0;
        show_radio_playing(*window_);
        start_station();
        after(qint64{state().broadcast_seconds} * 1000, [run, then_second] {
            stop_player(*run.window_);
            then_second();
        });
    } else if (first == word_music && music_available()) {
        state().playback_kind = QStringLiteral("音乐");
        state().amp_held_on = 0;
        state().current_media_path = state().music_list.at(state().track_index);
        stop_all_playback(*window_);
        show_music_playing(*window_);
        play_current_track(*window_);
        after(qint64{state().broadcast_seconds} * 1000, [run, then_second] {
            stop_all_playback(*run.window_);
            then_second();
        });
    } else if (first == word_weather) {
        set_song(word_weather);
        stop_all_playback(*window_);
        speak_weather(*window_, [run, then_second](int spoken) {
            if (!run.current()) {
                run.silence_stale_forecast(spoken);
                return;
            }
            if (spoken == 1)
                run.after(weather_first_part_ms, then_second);
            else
                then_second();
        });
    } else {
        then_second();  // music with no list: nothing plays, nothing is waited for
    }
}

void EntryRun::plain_part(const QString& part) const {
    set_song(part);
    state().current_media_path = bell_path(part);
    stop_all_playback(*window_);
    state().playback_kind = QStringLiteral("铃声");
    const EntryRun run = *this;
    start(state().current_media_path, [run, part] {
        run.state().amp_off_time = run.now().addSecs(run.length() + 1);
        run.special_plain_part(part);
    });
}

void EntryRun::special_plain_part(const QString& part) const {
    ProgramState& s = state();
    if (part == word_speech) {
        stop_all_playback(*window_);
        s.current_media_path = speech_path();
        const EntryRun run = *this;
        start(s.current_media_path, [run] {
            run.state().amp_off_time = run.now().addSecs(run.length() + 1);
            run.set_song(word_speech);
            run.settle();
        });
        return;
    }
    if (part == word_radio) {
        s.amp_held_on = 0;
        s.amp_off_time = now().addSecs(s.broadcast_seconds);
        stop_all_playback(*window_);
        show_radio_playing(*window_);
        start_station();
    } else if (part == word_weather) {
        s.amp_off_time = now().addSecs(weather_switch_off_seconds);
        stop_all_playback(*window_);
        const EntryRun run = *this;
        speak_weather(*window_, [run](int spoken) {
            if (!run.current()) run.silence_stale_forecast(spoken);
        });
    } else if (part == word_music) {
        s.amp_off_time = now().addSecs(s.broadcast_seconds);
        if (music_available()) {
            stop_all_playback(*window_);
            s.playback_kind = QStringLiteral("音乐");
            s.amp_held_on = 0;
            s.current_media_path = s.music_list.at(s.track_index);
            show_music_playing(*window_);
            play_current_track(*window_);
        }
    }
    settle();
}

int second_of_day(const QTime& time) { return time.msecsSinceStartOfDay() / 1000; }

// The second of the day at which row `row` rings; -1 when its time text is not a
// time of day. Rows are moments on the day of the tick's second, so a row's
// moment and a moment of that day fall in the same second exactly when their
// seconds of the day agree.
int row_second(const ProgramState& state, int row) {
    const QList<QString>& times = state.timetable_times.items();
    if (row < 1 || row > times.size()) return -1;
    const QTime time = date_time_text::parse_time(times[row - 1]);
    return time.isValid() ? second_of_day(time) : -1;
}

bool same_second(const QDateTime& a, const QDateTime& b) {
    return a.isValid() && b.isValid() &&
           date_time_text::format_date_time(a) == date_time_text::format_date_time(b);
}

bool rings_today(const ProgramState& state, int row) {
    return state.timetable_days.at(state.timetable_weekday, row) == QStringLiteral("是");
}

void ring_row(MainWindow& window, int row) {
    ProgramState& state = window.state();
    GridControl* grid = window.ui.高级表格1;
    grid->set_background(1, 0, state.timetable_row_count, 1, rows_not_rung_colour);
    grid->set_background(row, 0, row, 1, rung_row_colour);
    grid->move_cursor(row, 0);
    state.last_rung_row = row;
    ring_entry(window, state.timetable_bells.at(row));
}

// A row still to ring whose lead time has already switched the amplifier on:
// switching off now would leave that bell silent.
bool amplifier_needed_ahead(const ProgramState& state, int s_second) {
    if (state.amp_lead_seconds <= 0) return false;
    for (int row = 1; row <= state.timetable_row_count; ++row) {
        const int at = row_second(state, row);
        if (at < 0 || !rings_today(state, row)) continue;
        if (at > s_second && at - s_second <= state.amp_lead_seconds) return true;
    }
    return false;
}

// The switch-off of a due amp_off_time, as the tick of `second` runs it. A row
// whose lead has begun keeps the amplifier on; what plays still stops on time.
void switch_off(MainWindow& window, const QDateTime& second) {
    ProgramState& state = window.state();
    if (state.amp_held_on != 0) return;
    if (!amplifier_needed_ahead(state, second_of_day(second.time()))) {
        send_relay_off(window);
        send_relay_query(window);
    }
    stop_all_playback(window);
}

}  // namespace

void start_medium(MainWindow& window, const QString& path, std::function<void()> then) {
    MediaPlayer* player = window.player();
    player->set_url(path);
    window.时钟3->start(100);
    show_single_playing(window);
    player->play();
    window.services().scheduler.after(300, &window, [&window, then = std::move(then)] {
        read_media_duration(window);
        then();
    });
}

void ring_entry(MainWindow& window, const QString& entry) {
    RingingSession& session = ringing_session(window);
    const quint64 ticket = ++session.entry_ticket;
    session.entry_settling = true;
    EntryRun(window, ticket).ring(entry);
}

void ringing_tick(MainWindow& window, const QDateTime& second) {
    ProgramState& state = window.state();
    RingingSession& session = ringing_session(window);
    session.handled_second = second;
    if (state.weekday_override == 0)
        state.timetable_weekday = date_time_text::weekday_of(second.date());
    show_timetable_weekday(window);
    const QDateTime w = second.addSecs(state.amp_lead_seconds);
    const int s_second = second_of_day(second.time());
    // A w on another day matches no row: rows lie on the day of s.
    const int w_second = w.date() == second.date() ? second_of_day(w.time()) : -1;

    const int n = state.timetable_row_count;
    for (int row = 1; row <= n; ++row) {
        const int at = row_second(state, row);
        if (at < 0 || (at != s_second && at != w_second)) continue;
        if (at == s_second && rings_today(state, row)) ring_row(window, row);
        if (at == w_second && rings_today(state, row)) {
            send_relay_on(window);
            send_relay_query(window);
        }
    }

    // While an entry has yet to set its own switch-off time, the one in
    // amp_off_time belongs to a bell that entry has already stopped.
    if (same_second(state.amp_off_time, second) && !session.entry_settling) switch_off(window, second);
}

void wire_ringing_engine(MainWindow& window) {
    window.时钟1->set_handler([&window](const QDateTime& second) { ringing_tick(window, second); });
}
