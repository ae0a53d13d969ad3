/*
 * Runs RemoteServers on their own QThread and passes work between that thread and the GUI thread
 * through two Mailboxes. requests_ brings clients' requests here, and to_servers_ carries
 * construction, password changes, replies and destruction there. The constructor builds the
 * servers with a blocking call, and the destructor destroys them on their own thread before
 * stopping it. Each chunk, reply and password text crossing threads is deep-copied first.
 */
#include "net/remote_control.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "net/remote_commands.h"
#include "net/remote_data.h"
#include "net/remote_servers.h"
#include "sound/playback_session.h"

namespace {

// Copies that share no data with the sending thread's own strings and socket
// buffers, which Qt may free there behind locks a thread checker cannot see.
QByteArray own_copy(const QByteArray& bytes) { return QByteArray(bytes.constData(), bytes.size()); }
QString own_copy(const QString& text) { return QString(text.constData(), text.size()); }

}  // namespace

RemoteControl::RemoteControl(PlaybackSession& playback, WeatherSession& weather,
                             const RemotePorts& ports)
    : playback_(playback), weather_(weather), to_servers_(std::make_unique<Mailbox>()) {
    PlatformServices& services = window().services();
    Scheduler& scheduler =
        services.network_scheduler ? *services.network_scheduler : services.scheduler;
    // Each request crosses as values, to be carried out here from the event loop.
    auto to_here = [this](void (*carry_out)(RemoteControl&, const QByteArray&)) {
        return [this, carry_out](const QByteArray& bytes) {
            requests_.post([this, carry_out, bytes = own_copy(bytes)] { carry_out(*this, bytes); });
        };
    };
    RemoteServers::Requests requests{
        [this](quint64 connection, const QByteArray& chunk) {
            requests_.post([this, connection, chunk = own_copy(chunk)] {
                remote_message_received(*this, connection, chunk);
            });
        },
        to_here(remote_sound_received), to_here(remote_file_received),
        to_here(remote_speech_text_received), to_here(remote_speech_repeat_received)};
    thread_.setObjectName(QStringLiteral("remote servers"));
    // The mailbox is moved before the thread starts, so that work posted to it runs on the
    // servers' thread.
    to_servers_->moveToThread(&thread_);
    thread_.start();
    const QString stored = own_copy(window().state().remote_password);
    // This call waits until the servers exist, so ports_ is set when the constructor returns and
    // later posts find servers_ set. Capturing by reference works only because the call waits.
    to_servers_->call([&] {
        servers_ = std::make_unique<RemoteServers>(services.clock, scheduler, ports, stored,
                                                   std::move(requests));
        ports_ = servers_->ports();
    });
    connect(&window(), &MainWindow::remote_password_changed, this, [this](const QString& stored) {
        to_servers_->post(
            [this, stored = own_copy(stored)] { servers_->set_stored_password(stored); });
    });
    // Stopping remote sound through the playback session stops this object's sound.
    playback.stop_remote_sound = [this] { sound.stop(); };
}

RemoteControl::~RemoteControl() {
    // servers_ is made on the servers' thread and is destroyed there too, before the thread is
    // told to quit.
    to_servers_->call([this] { servers_.reset(); });
    thread_.quit();
    thread_.wait();
}

MainWindow& RemoteControl::window() const { return playback_.window(); }

void RemoteControl::reply(quint64 connection, const QByteArray& bytes) {
    to_servers_->post([this, connection, bytes = own_copy(bytes)] {
        // A reply posted while servers_ is empty is dropped.
        if (servers_) servers_->reply(connection, bytes);
    });
}

void RemoteControl::on_servers_thread(const std::function<void(RemoteServers&)>& call) {
    to_servers_->call([this, &call] { call(*servers_); });
}
