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

private:
    MainWindow& window_;
};
