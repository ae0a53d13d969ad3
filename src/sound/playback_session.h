#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class MainWindow;
class MusicListWindow;

// What the main window's playback keeps between events besides ProgramState:
// where random track numbers come from, and the music-list window while it is
// open (it registers itself here). Made once when the window is wired.
class PlaybackSession : public QObject {
    Q_OBJECT
public:
    explicit PlaybackSession(MainWindow& window);

    MainWindow& window() const { return window_; }

    // A whole number from low to high, both included.
    std::function<int(int low, int high)> random_between;
    QPointer<MusicListWindow> music_window;
    // Stops the sound that the server 服务器1 plays from memory. The remote
    // servers set it when they are wired; next_station is its only caller.
    std::function<void()> stop_remote_sound;

    // Said by every start or stop that the user or a remote command asks for,
    // before it acts: what still waits to play on its own (an audition between
    // its parts) must not come in after it.
    void announce_request() { Q_EMIT request_announced(); }

Q_SIGNALS:
    void request_announced();

private:
    MainWindow& window_;
};
