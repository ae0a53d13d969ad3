#pragma once

#include <QString>

class MainWindow;

// The amplifier's relay board on 端口1. Every send clears relay_reply_buffer;
// the board's answer then collects there and colours the lamp 电路1.

// Writes the converted code to 端口1 as it is; a closed port opens itself first,
// so a board plugged in after the start still gets its codes.
// The settings window's test buttons call it with the text typed in their box.
void send_relay_code(MainWindow& window, const QString& code);
void send_relay_on(MainWindow& window);
void send_relay_off(MainWindow& window);
// Starts 端口1 (an open port stays open) and sends the state-query code.
void send_relay_query(MainWindow& window);

// The data event of 端口1: one received byte, 0..255. The lamp turns black when
// the reply so far is exactly the off-reply, and green when it is the on-reply.
void relay_byte_received(MainWindow& window, int value);

// Connects 按钮1 "开功放", 按钮2 "关功放", the menu item "查看电源状态" and the
// data event of the window's port. Call it once the window holds its port.
void wire_relay(MainWindow& window);
