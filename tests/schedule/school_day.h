#pragma once

// A main window on simulated time with the scripted player, a relay port and a
// speech engine that write what reaches the outside onto one timeline; the
// sessions of the ringing engine over it. Shared by the scheduling tests.

#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/second_ticker.h"
#include "schedule/ringing_engine.h"
#include "schedule/ringing_session.h"
#include "sound/playback_session.h"
#include "sound/transport.h"
#include "sound/weather.h"
#include "sound/weather_session.h"
#include "support/recording_port.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/timetable.h"

#include <QFile>
#include <QLabel>

#include <functional>

namespace school_day {

using Note = std::function<void(const QString&)>;

// Notes a text handed over, and a stop only when it cuts a text being spoken.
class RecordingSpeech final : public SpeechEngine {
public:
    explicit RecordingSpeech(Note note) : note_(std::move(note)) {}
    void speak(const QString&) override {
        speaking_ = true;
        note_("speak");
    }
    void speak_repeatedly(const QString& text, int, std::function<void()>) override {
        speak(text);
    }
    void speak_to_file(const QString&, const QString&, std::function<void(SpeechFile)>) override {}
    void stop() override {
        if (speaking_) note_("hush");
        speaking_ = false;
    }
    void reset() override {}

private:
    Note note_;
    bool speaking_ = false;
};

inline const QDate tuesday(2026, 9, 1);
inline const QDate wednesday(2026, 9, 2);
inline const QString station_one = "http://127.0.0.1:8000/one.mp3";
inline const QString station_two = "http://127.0.0.1:8000/two.mp3";

// A main window on simulated time whose outside effects land on `timeline`.
struct SchoolDay {
    explicit SchoolDay(bool medium_played_before = true) {
        auto owned = std::make_unique<ScriptedMediaPlayer>();
        player = owned.get();
        player->on_call = [this](const QString& call) { player_call(call); };
        w.window.set_player(std::move(owned));
        state.player_controls = player;
        w.window.set_port(std::make_unique<RecordingPort>(note()));
        state.speech_engine = std::make_unique<RecordingSpeech>(note());

        state.relay_on_code = "42";
        state.relay_off_code = "41";
        state.relay_query_code = "43";
        state.amp_lead_seconds = 5;
        state.broadcast_seconds = 20;
        for (const QString& url : {station_one, station_two}) state.station_urls.append(url);
        state.timetable_station = 2;

        bell("上课铃.mp3", "2.5");
        bell("下课.mp3", "1.2");
        bell("放学.MP3", "1");  // copied from Windows
        bell("语音.wav", "4");
        for (const QString track : {"一.mp3", "二.mp3"}) {
            w.base.write("音乐/" + track, "x");
            state.music_list.append(w.base.file("音乐/" + track));
        }
        state.track_index = 2;

        // Today's forecast is already there: speaking it needs no fetch.
        set_forecast_line(w.window, "北京 晴 25度");
        state.weather_fetch_date = w.clock.now().date().toString("yy-MM-dd");
        if (medium_played_before) set_media_length(w.window, 7);

        wire_ringing_engine(ringing);
    }

    Note note() {
        return [this](const QString& what) {
            timeline << w.clock.now().toString("HH:mm:ss.zzz") + ' ' + what;
        };
    }

    // A bell file of the test's installation and the length the player gives it.
    void bell(const QString& name, const QString& duration) {
        w.base.write("铃声/" + name, "x");
        player->set_duration(w.base.file("铃声/" + name), duration);
    }

    // A path of the installation without its folder; stream addresses stay whole.
    QString shown(const QString& url) const {
        return url.startsWith(state.base_dir + '/') ? url.mid(state.base_dir.size() + 1) : url;
    }

    // A file that is not there plays nothing, as the real player does.
    void player_call(const QString& call) {
        if (call.startsWith("url ")) {
            const QString url = call.mid(4);
            if (url.startsWith('/') && !QFile::exists(url)) player->fail(url);
        } else if (call == "play" && !player->url().isEmpty()) {
            note()("play " + shown(player->url()));
        } else if (call == "stop" && player->play_state() == MediaPlayer::PlayState::playing) {
            note()("stop " + shown(player->url()));
        }
    }

    // Starts 时钟1 at `start` and runs the day until `until`.
    void run(const QDateTime& start, const QList<TimetableRow>& rows, const QDateTime& until) {
        w.clock.set(start);
        set_timetable(w.window, rows);
        w.window.时钟1->start();
        w.scheduler.advance_to(until);
    }
    void run_morning(const QList<TimetableRow>& rows, QTime until = QTime(8, 1)) {
        run(QDateTime(tuesday, QTime(7, 59, 50)), rows, QDateTime(tuesday, until));
    }

    QString off_time() const { return state.amp_off_time.toString("HH:mm:ss.zzz"); }
    QString song() const { return w.window.ui.当前歌曲->text(); }

    QStringList timeline;  // outlives the window, which may still note things as it goes
    TestWindow w{QDateTime(tuesday, QTime(7, 59, 50))};
    ProgramState& state = w.state;
    ScriptedMediaPlayer* player = nullptr;
    PlaybackSession playback{w.window};
    WeatherSession weather{w.window};
    RingingSession ringing{playback, weather};
};

}  // namespace school_day
