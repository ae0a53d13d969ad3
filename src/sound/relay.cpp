/*
 * Sends the relay board's on, off and query codes from the settings over the window's serial port
 * and reads the answer byte by byte. Each send empties relay_reply_buffer. Each received byte is
 * appended as upper-case hex and a blank, and the whole buffer is compared with the configured
 * replies, so the lamp changes only when the bytes since the last send match a reply exactly.
 */
#include "sound/relay.h"

#include "core/main_window.h"
#include "core/program_state.h"
#include "platform/serial_port.h"
#include "platform/windows_colour.h"
#include "sound/relay_code.h"

#include <algorithm>

void send_relay_code(MainWindow& window, const QString& code) {
    window.state().relay_reply_buffer.clear();
    // Sent whole: boards switch off with frames such as A0 01 00 A1.
    const QByteArray bytes = hex_code_to_bytes(code);
    if (!bytes.isEmpty() && window.port()) window.port()->send(bytes);
}

void send_relay_on(MainWindow& window) { send_relay_code(window, window.state().relay_on_code); }

void send_relay_off(MainWindow& window) { send_relay_code(window, window.state().relay_off_code); }

void send_relay_query(MainWindow& window) {
    if (window.port()) window.port()->start();
    send_relay_code(window, window.state().relay_query_code);
}

void relay_byte_received(MainWindow& window, int value) {
    ProgramState& state = window.state();
    const QString on = state.relay_on_reply + u' ';
    const QString off = state.relay_off_reply + u' ';
    QString& buffer = state.relay_reply_buffer;
    // Once longer than both replies it can match neither before the next send.
    if (buffer.size() > std::max(on.size(), off.size())) return;
    // No leading zero: byte 10 adds "A " and byte 5 adds "5 ", so the replies must be written that
    // way to match.
    buffer += QString::number(value, 16).toUpper() + u' ';
    if (buffer == off) window.ui.电路1->set_colour(windows_colour::black);
    if (buffer == on) window.ui.电路1->set_colour(windows_colour::green);
}

void wire_relay(MainWindow& window) {
    QObject::connect(window.ui.按钮1, &QPushButton::clicked, &window,
                     [&window] { send_relay_on(window); });
    QObject::connect(window.ui.按钮2, &QPushButton::clicked, &window,
                     [&window] { send_relay_off(window); });
    QObject::connect(window.ui.action_query_power, &QAction::triggered, &window,
                     [&window] { send_relay_query(window); });
    if (window.port())
        QObject::connect(window.port(), &SerialPort::byte_received, &window,
                         [&window](int value) { relay_byte_received(window, value); });
}
