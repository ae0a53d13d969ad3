#pragma once

#include "net/remote_ports.h"
#include "platform/mailbox.h"
#include "sound/remote_sound.h"

#include <QObject>
#include <QThread>

#include <functional>
#include <memory>

class MainWindow;
class PlaybackSession;
class RemoteServers;
class WeatherSession;

// The main window's five remote-control servers, listening from the wiring on,
// on a thread of their own (see RemoteServers) so that nothing a client sends
// holds the bells' thread. Only what a confirmed client asked for comes here,
// as values through a Mailbox, and is carried out on the GUI thread; replies go
// back the same way, by the connection's number. Made once when the window is
// wired; the servers' thread ends with it.
class RemoteControl final : public QObject {
    Q_OBJECT
public:
    RemoteControl(PlaybackSession& playback, WeatherSession& weather, const RemotePorts& ports);
    ~RemoteControl() override;

    MainWindow& window() const;
    PlaybackSession& playback() const { return playback_; }
    WeatherSession& weather() const { return weather_; }

    // The ports listened on, 0 for a server without one.
    RemotePorts ports() const { return ports_; }

    // Sends `bytes` to a connection of 处理 that is still open.
    void reply(quint64 connection, const QByteArray& bytes);

    // Runs `call` with the servers on their thread and waits until it has run,
    // for tests and benchmarks that look inside.
    void on_servers_thread(const std::function<void(RemoteServers&)>& call);

    // The sound that 服务器1 plays from memory.
    RemoteSound sound;

private:
    PlaybackSession& playback_;
    WeatherSession& weather_;
    RemotePorts ports_;
    // Calls from the servers' thread to this one.
    Mailbox requests_;
    QThread thread_;
    // Calls to the servers' thread; it lives there.
    std::unique_ptr<Mailbox> to_servers_;
    // Made, used and destroyed on the servers' thread only.
    std::unique_ptr<RemoteServers> servers_;
};
