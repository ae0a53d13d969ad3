#pragma once

#include <QByteArray>
#include <QObject>

#include <qcorotask.h>

class MainWindow;

// The forecast fetches of the main window: at most one runs at a time, and a
// caller that comes while one runs waits for it. Made once when the window is
// wired.
class WeatherSession final : public QObject {
    Q_OBJECT
public:
    explicit WeatherSession(MainWindow& window);

    MainWindow& window() const { return window_; }
    bool running() const { return running_; }

    // One fetch of the page: the probe, the page, the settling wait, then the
    // forecast line when the page gives one. A call while a fetch runs ends
    // with that fetch.
    QCoro::Task<> fetch();

Q_SIGNALS:
    void fetch_finished();

private:
    // The page's text up to its first zero byte; nothing when it cannot be had.
    QCoro::Task<QByteArray> read_page();

    MainWindow& window_;
    bool running_ = false;
};
