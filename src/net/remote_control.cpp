#include "net/remote_control.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "net/remote_commands.h"
#include "net/remote_data.h"
#include "net/remote_servers.h"
#include "sound/playback_session.h"

RemoteControl::RemoteControl(PlaybackSession& playback, WeatherSession& weather,
                             const RemotePorts& ports)
    : playback_(playback), weather_(weather), to_servers_(std::make_unique<Mailbox>()) {
    PlatformServices& services = window().services();
    Scheduler& scheduler =
        services.network_scheduler ? *services.network_scheduler : services.scheduler;
    // Each request crosses as values, to be carried out here from the event loop.
    auto to_here = [this](void (*carry_out)(RemoteControl&, const QByteArray&)) {
        return [this, carry_out](const QByteArray& bytes) {
            requests_.post([this, carry_out, bytes] { carry_out(*this, bytes); });
        };
    };
    RemoteServers::Requests requests{
        [this](quint64 connection, const QByteArray& chunk) {
            requests_.post([this, connection, chunk] { remote_message_received(*this, connection, chunk); });
        },
        to_here(remote_sound_received), to_here(remote_file_received),
        to_here(remote_speech_text_received), to_here(remote_speech_repeat_received)};
    thread_.setObjectName(QStringLiteral("remote servers"));
    to_servers_->moveToThread(&thread_);
    thread_.start();
    const QString stored = window().state().remote_password;
    to_servers_->call([&] {
        servers_ = std::make_unique<RemoteServers>(services.clock, scheduler, ports, stored,
                                                   std::move(requests));
        ports_ = servers_->ports();
    });
    connect(&window(), &MainWindow::remote_password_changed, this, [this](const QString& stored) {
        to_servers_->post([this, stored] { servers_->set_stored_password(stored); });
    });
    playback.stop_remote_sound = [this] { sound.stop(); };
}

RemoteControl::~RemoteControl() {
    to_servers_->call([this] { servers_.reset(); });
    thread_.quit();
    thread_.wait();
}

MainWindow& RemoteControl::window() const { return playback_.window(); }

void RemoteControl::reply(quint64 connection, const QByteArray& bytes) {
    to_servers_->post([this, connection, bytes] {
        if (servers_) servers_->reply(connection, bytes);
    });
}

void RemoteControl::on_servers_thread(const std::function<void(RemoteServers&)>& call) {
    to_servers_->call([this, &call] { call(*servers_); });
}
