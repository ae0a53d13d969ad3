#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class MainWindow;
class MusicListWindow;

// What one window's playback keeps between events besides ProgramState: which
// start of a medium is the latest (a later start or a stop supersedes the
// pending steps of an earlier one), where random track numbers come from, and
// the music-list window while it is open (it registers itself here).
class PlaybackSession : public QObject {
    Q_OBJECT
public:
    explicit PlaybackSession(QObject* parent);

    quint64 start_ticket = 0;
    // A whole number from low to high, both included.
    std::function<int(int low, int high)> random_between;
    QPointer<MusicListWindow> music_window;
};

// The window's session, made on first use.
PlaybackSession& playback_session(MainWindow& window);
