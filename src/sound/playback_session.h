#pragma once

#include <QAbstractItemView>
#include <QObject>
#include <QPointer>

#include <functional>

class MainWindow;

// What the main window's playback keeps between events besides ProgramState:
// where random track numbers come from, and the music-list window's list view
// while that window exists. Made once when the window is wired.
class PlaybackSession : public QObject {
    Q_OBJECT
public:
    explicit PlaybackSession(MainWindow& window);

    MainWindow& window() const { return window_; }

    // A whole number from low to high, both included.
    std::function<int(int low, int high)> random_between;

    // The music-list window registers its 播放列表框 when it is made; the window
    // counts as existing for as long as that view lives.
    void set_music_list_view(QAbstractItemView* view) { music_list_view_ = view; }
    QAbstractItemView* music_list_view() const { return music_list_view_; }

private:
    MainWindow& window_;
    QPointer<QAbstractItemView> music_list_view_;
};
