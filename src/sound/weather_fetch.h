#pragma once

#include <QByteArray>
#include <QObject>
#include <functional>
#include <vector>

class MainWindow;

// One fetch of the forecast page while it runs: probe, page, the settling wait,
// then 标签3. It is a child of the main window, so it ends with it.
class WeatherFetch final : public QObject {
    Q_OBJECT
public:
    explicit WeatherFetch(MainWindow& window);

    // The fetch under way in this window, if any.
    static WeatherFetch* running(MainWindow& window);

    void when_done(std::function<void()> done);
    void start();

private:
    void get_page();
    void read_page(const QByteArray& body);
    void finish();

    MainWindow& window_;
    std::vector<std::function<void()>> waiting_;
};
