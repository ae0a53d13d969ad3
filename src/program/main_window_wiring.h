#pragma once

#include "net/remote_control.h"
#include "schedule/ringing_session.h"
#include "sound/playback_session.h"
#include "sound/weather_session.h"

class MainWindow;

// The sessions of the main window's subsystems, made once and handed by
// reference to what uses them, and every control, menu item, timer and device
// event of the window connected to its handler. The window must already hold
// its player and its port, and must outlive the wiring. The remote-control
// servers listen on `remote_ports`: free ones unless the program says otherwise.
class MainWindowWiring {
public:
    explicit MainWindowWiring(MainWindow& window, const RemotePorts& remote_ports = {});
    // Takes back from the window what calls into the sessions.
    ~MainWindowWiring();
    MainWindowWiring(const MainWindowWiring&) = delete;
    MainWindowWiring& operator=(const MainWindowWiring&) = delete;

    PlaybackSession playback;
    WeatherSession weather;
    RingingSession ringing;
    RemoteControl remote;
};
