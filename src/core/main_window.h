#pragma once

#include "ui_main_window.h"

#include <QMainWindow>
#include <qcorotask.h>

#include <functional>
#include <memory>

class MediaPlayer;
class QMenu;
class QSystemTrayIcon;
class QTimer;
class SecondTicker;
class SerialPort;
struct PlatformServices;
struct ProgramState;

// MainWindow, caption "澄川铃声系统v2.0". Closing it only hides it (minimises it
// while no tray icon can be seen). A hidden window comes back minimised when its
// icon stops being seen: a tray that goes away must not strand it.
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(ProgramState& state, PlatformServices& services, QWidget* parent = nullptr);
    ~MainWindow() override;

    ProgramState& state() { return state_; }
    // 播放器1, owned by the window; the real player or a test's scripted one.
    MediaPlayer* player() { return player_.get(); }
    void set_player(std::unique_ptr<MediaPlayer> player);
    // 端口1, owned by the window; the real port or a test's scripted one.
    SerialPort* port() { return port_.get(); }
    void set_port(std::unique_ptr<SerialPort> port);
    PlatformServices& services() { return services_; }
    // The whole configuration read again ("重新加载", or after a subsystem has
    // stored new settings). The start-up code sets what that takes when it wires
    // the window, so the layers below it can ask without knowing it.
    void set_reload_hook(std::function<void()> hook) { reload_hook_ = std::move(hook); }
    void reload() {
        if (reload_hook_) reload_hook_();
    }
    // Sets remote_password and tells remote_password_changed, so that the
    // remote-control servers' thread checks against the new value.
    void set_remote_password(const QString& stored);
    // 托盘图标1 is shown and the desktop has a tray to dock it in now: a tray
    // may appear after the program has started, or go away while it runs.
    bool tray_icon_seen() const;
    // How often a hidden window asks whether its icon is still seen.
    static constexpr int tray_check_ms = 2000;

    Ui::MainWindow ui;
    SecondTicker* 时钟1;  // ringing engine, while the timetable runs
    SecondTicker* 时钟2;  // clock display and system tasks, always
    QTimer* 时钟3;        // progress of the medium, every 100 ms while one plays
    QMenu* 托盘;          // pop-up menu of the tray icon
    QSystemTrayIcon* 托盘图标1;

Q_SIGNALS:
    void remote_password_changed(const QString& stored);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Runs while the window is hidden: nothing tells when a tray goes away.
    QCoro::Task<> come_back_when_the_tray_goes();

    ProgramState& state_;
    PlatformServices& services_;
    std::unique_ptr<MediaPlayer> player_;
    std::unique_ptr<SerialPort> port_;
    std::function<void()> reload_hook_;
    bool watching_tray_ = false;
};
