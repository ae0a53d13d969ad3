/*
 * Connects what the user asks for outside the timetable to its handlers, each with the playback
 * session as context. A right-button press on 当前歌曲 is caught by an event filter owned by the
 * session. The filter opens the song request with song_dialog_label and consumes the press, while
 * the menu item opens it with song_dialog_menu.
 */
#include "sound/request_wiring.h"

#include "core/main_window.h"
#include "sound/anthem.h"
#include "sound/playback_session.h"
#include "sound/radio.h"
#include "sound/song_request.h"

#include <QEvent>
#include <QMouseEvent>

namespace {

// A right button pressed on 当前歌曲 asks for a song. Belongs to the session,
// so that it goes with it.
class SongLabelEvents final : public QObject {
public:
    explicit SongLabelEvents(PlaybackSession& playback) : QObject(&playback), playback_(playback) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            request_song(playback_, song_dialog_label);
            // Returning true keeps the label from handling the press; every other event goes on to
            // it.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PlaybackSession& playback_;
};

}  // namespace

void wire_requests(PlaybackSession& playback) {
    MainWindow& window = playback.window();
    Ui::MainWindow& ui = window.ui;
    QObject::connect(ui.action_play_anthem, &QAction::triggered, &playback,
                     [&playback] { play_anthem(playback); });
    QObject::connect(ui.action_request_song, &QAction::triggered, &playback,
                     [&playback] { request_song(playback, song_dialog_menu); });
    ui.当前歌曲->installEventFilter(new SongLabelEvents(playback));
    QObject::connect(ui.开电台, &QPushButton::clicked, &playback,
                     [&playback] { play_timetable_station(playback); });
    QObject::connect(ui.选台, &QPushButton::clicked, &playback,
                     [&playback] { next_station(playback); });
}
