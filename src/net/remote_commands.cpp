/*
 * Carries out one message of the command server on the GUI thread. read_remote_message decodes the
 * chunk against the current bell names into a command and flags. run_command acts on the command
 * through the main window, the playback session or the power service. The flags then trigger the
 * alarm, a bell and the forecast, in that order. Only amp_on, status, bell_listing and bell_names
 * reply, in GBK, posted back through RemoteControl by the connection's number.
 */
#include "net/remote_commands.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "net/remote_control.h"
#include "net/remote_message.h"
#include "net/remote_playback.h"
#include "platform/text.h"
#include "schedule/timetable_run_state.h"
#include "sound/anthem.h"
#include "sound/playback_session.h"
#include "sound/radio.h"
#include "sound/relay.h"
#include "sound/track_playback.h"
#include "sound/transport.h"

namespace {

// A connection of 处理 and the remote control that answers it.
struct Client {
    RemoteControl& remote;
    quint64 connection;
};

// RemoteControl::reply carries the GBK bytes across to the servers' thread.
void reply(const Client& client, const QString& text) {
    client.remote.reply(client.connection, text::to_gbk(text));
}

// "<timetable_running>:<amp_held_on>".
QString status_text(const ProgramState& state) {
    // With the timetable running and the amplifier not held on, this gives "1:0".
    return QString::number(state.timetable_running) + u':' + QString::number(state.amp_held_on);
}

void run_command(RemoteControl& remote, const Client& client, RemoteCommand command) {
    MainWindow& window = remote.window();
    ProgramState& state = window.state();
    // Without a power service, shutdown and restart do nothing.
    Power* power = window.services().power.get();
    switch (command) {
    case RemoteCommand::amp_on:
        // The relay is switched on and queried before amp_held_on is set to 1, and the reply is
        // built after that, so it shows the amplifier as held on.
        send_relay_on(window);
        send_relay_query(window);
        state.amp_held_on = 1;
        reply(client, status_text(state));
        break;
    case RemoteCommand::amp_off:
        // Unlike amp_on, this command sends no status reply.
        state.amp_held_on = 0;
        send_relay_off(window);
        send_relay_query(window);
        stop_on_request(remote.playback());
        break;
    case RemoteCommand::anthem:
        play_anthem(remote.playback());  // its wait goes on by itself
        break;
    case RemoteCommand::stop:
        stop_on_request(remote.playback());
        break;
    case RemoteCommand::music:
        play_music(remote.playback());
        break;
    case RemoteCommand::bell_listing:
        reply(client, state.bell_name_listing);
        break;
    case RemoteCommand::shutdown:
        if (power) power->power_off();
        break;
    case RemoteCommand::restart:
        if (power) power->reboot();
        break;
    case RemoteCommand::timetable_on:
        start_timetable(window);
        break;
    case RemoteCommand::status:
        reply(client, status_text(state));
        break;
    case RemoteCommand::timetable_off:
        stop_timetable(window);
        break;
    case RemoteCommand::previous_track:
        previous_track(remote.playback());
        break;
    case RemoteCommand::next_track:
        next_track(remote.playback());
        break;
    case RemoteCommand::radio_on:
        play_timetable_station(remote.playback());
        break;
    case RemoteCommand::next_station:
        next_station(remote.playback());
        break;
    case RemoteCommand::bell_names:
        // The second reply goes out even when it is empty (then nothing is sent).
        for (const QString& part : remote_bell_names_replies(state.bell_names)) reply(client, part);
        break;
    // password_check does nothing here, and none means the chunk held no numbered command; neither
    // sends a reply.
    case RemoteCommand::password_check:
    case RemoteCommand::none:
        break;
    }
}

}  // namespace

void remote_message_received(RemoteControl& remote, quint64 connection, const QByteArray& chunk) {
    MainWindow& window = remote.window();
    const RemoteMessage message = read_remote_message(chunk, window.state().bell_names);
    run_command(remote, Client{remote, connection}, message.command);
    // The alarm and bell flags are independent, so one message can trigger both. The forecast flag
    // is only looked at when a bell was played.
    if (message.alarm) remote_alarm(remote.playback());
    if (message.bell) {
        remote_play_bell(remote.playback(), message.text);
        if (message.weather) remote_weather(remote.weather());
    }
}
