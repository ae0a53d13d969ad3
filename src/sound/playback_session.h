#pragma once

#include "sound/remote_sound.h"

#include <QObject>
#include <QPointer>

#include <functional>

class MainWindow;
class MusicListWindow;

// What the main window's playback keeps between events besides ProgramState:
// where random track numbers come from, the music-list window while it is open
// (it registers itself here), and the sound held in memory that a remote client
// handed over. Made once when the window is wired.
class PlaybackSession : public QObject {
    Q_OBJECT
public:
    explicit PlaybackSession(MainWindow& window);

    MainWindow& window() const { return window_; }

    // A whole number from low to high, both included.
    std::function<int(int low, int high)> random_between;
    QPointer<MusicListWindow> music_window;
    // The sound a remote client has handed over to play from memory.
    RemoteSound remote_sound;

private:
    MainWindow& window_;
};
