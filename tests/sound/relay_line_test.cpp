// The relay path end to end: the real serial port on the slave side of a
// pseudo-terminal, a simulated relay board on the master side.
#include "core/lamp.h"
#include "platform/system_serial_port.h"
#include "platform/windows_colour.h"
#include "sound/relay.h"
#include "support/test_window.h"
#include "support/relay_board.h"

#include <QAction>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the event loop until `done` holds, for at most about two seconds.
bool wait_for(const std::function<bool()>& done) {
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;  // keeps the loop from blocking past the deadline
    wake.start(5);
    while (!done()) {
        if (elapsed.hasExpired(2000)) return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

QByteArray bytes_of(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) bytes.append(static_cast<char>(value));
    return bytes;
}

const QByteArray on_frame = bytes_of({0xA0, 0x01, 0x01, 0xA2});
const QByteArray off_frame = bytes_of({0xA0, 0x01, 0x00, 0xA1});
const QByteArray query_frame = bytes_of({0xA0, 0x02, 0x00, 0xA2});
const RelayBoard::Frames board_frames{on_frame, off_frame, query_frame,
                                      bytes_of({0xA0, 0x02, 0x01, 0xA3}),
                                      bytes_of({0xA0, 0x02, 0x02, 0xA4})};

// Port 1 of the window is the link <dir>/ttyS0 to the board's side of the line.
class RelayLine : public ::testing::Test, protected TestWindow {
protected:
    RelayLine() : board(board_frames) {
        state.relay_on_code = "A0 01 01 A2";
        state.relay_off_code = "a0 01 00 a1";
        state.relay_query_code = "A0 02 00 A2";
        state.relay_on_reply = "A0 2 1 A3";
        state.relay_off_reply = "A0 2 2 A4";
        QFile::link(board.slave_path(), base.file("ttyS0"));
        auto serial = std::make_unique<SystemSerialPort>(base.file("ttyS%1"));
        port = serial.get();
        port->set_port_number(1);
        window.set_port(std::move(serial));
        wire_relay(window);
        window.ui.电路1->set_colour(windows_colour::red);  // neither colour the relay writes
    }

    int lamp() const { return window.ui.电路1->colour(); }
    // The buttons' codes, each alone, switch `target` on and off.
    void expect_codes_reach(RelayBoard& target) {
        ASSERT_FALSE(target.slave_path().isEmpty());
        window.ui.按钮1->click();
        EXPECT_TRUE(wait_for([&] { return target.received == on_frame; }));
        EXPECT_TRUE(target.on);
        window.ui.按钮2->click();
        EXPECT_TRUE(wait_for([&] { return target.received == on_frame + off_frame; }));
        EXPECT_FALSE(target.on);
    }
    void query() { window.ui.action_query_power->trigger(); }
    bool received(const QByteArray& bytes) {
        return wait_for([&] { return board.received.size() >= bytes.size(); }) &&
               board.received == bytes;
    }

    RelayBoard board;
    SystemSerialPort* port = nullptr;
};

}  // namespace

TEST_F(RelayLine, ButtonsSwitchTheBoardAndTheQueryColoursTheLamp) {
    ASSERT_FALSE(board.slave_path().isEmpty());

    query();
    ASSERT_TRUE(received(query_frame));
    EXPECT_TRUE(wait_for([&] { return lamp() == windows_colour::black; }));
    EXPECT_FALSE(board.on);

    window.ui.按钮1->click();
    ASSERT_TRUE(received(query_frame + on_frame));
    EXPECT_TRUE(board.on);
    EXPECT_EQ(lamp(), windows_colour::black);  // the button sends no query

    query();  // starting the open port again keeps it usable
    EXPECT_TRUE(wait_for([&] { return lamp() == windows_colour::green; }));

    // The off frame holds a zero byte and goes out whole.
    window.ui.按钮2->click();
    query();
    EXPECT_TRUE(wait_for([&] { return lamp() == windows_colour::black; }));
    EXPECT_EQ(board.received, query_frame + on_frame + query_frame + off_frame + query_frame);
    EXPECT_EQ(state.relay_reply_buffer, "A0 2 2 A4 ");

    // Stopped, the port opens again for the next code.
    port->stop();
    window.ui.按钮1->click();
    ASSERT_TRUE(received(query_frame + on_frame + query_frame + off_frame + query_frame + on_frame));
    EXPECT_TRUE(board.on);
}

// A USB board comes and goes: one that appears after the start, or is plugged in
// again after it went away, gets the next code without a query first.
TEST_F(RelayLine, ABoardPluggedInAfterTheStartGetsTheNextCode) {
    QFile::remove(base.file("ttyS0"));
    query();  // the start-up's query finds no device
    EXPECT_FALSE(port->is_open());

    RelayBoard late(board_frames);
    QFile::link(late.slave_path(), base.file("ttyS0"));
    expect_codes_reach(late);
}

TEST_F(RelayLine, ABoardPluggedInAgainGetsTheNextCode) {
    query();
    ASSERT_TRUE(received(query_frame));
    board.unplug();
    ASSERT_TRUE(wait_for([&] { return !port->is_open(); }));

    RelayBoard again(board_frames);
    QFile::remove(base.file("ttyS0"));
    QFile::link(again.slave_path(), base.file("ttyS0"));
    expect_codes_reach(again);
}

TEST_F(RelayLine, SettingsTestSendsTheTypedCodeNotTheSavedOne) {
    query();
    ASSERT_TRUE(wait_for([&] { return lamp() == windows_colour::black; }));
    ASSERT_FALSE(state.relay_reply_buffer.isEmpty());

    state.relay_on_code = "42";
    send_relay_code(window, "a0 01 01 a2");
    EXPECT_EQ(state.relay_reply_buffer, "");
    ASSERT_TRUE(received(query_frame + on_frame));
    EXPECT_TRUE(board.on);
}

TEST_F(RelayLine, PortsWithoutADeviceFailQuietly) {
    for (int number : {0, -1, 2}) {  // 2 would be <dir>/ttyS1, which does not exist
        port->set_port_number(number);
        query();
        window.ui.按钮1->click();
        EXPECT_FALSE(port->is_open()) << number;
    }
    port->set_port_number(1);
    query();
    ASSERT_TRUE(received(query_frame));
    EXPECT_TRUE(wait_for([&] { return lamp() == windows_colour::black; }));
}

TEST_F(RelayLine, UnpluggedBoardChangesNothing) {
    board.on = true;
    query();
    ASSERT_TRUE(wait_for([&] { return lamp() == windows_colour::green; }));

    board.unplug();
    window.ui.按钮2->click();  // written before the port has noticed the hang-up
    query();
    EXPECT_TRUE(wait_for([&] { return !port->is_open(); }));
    window.ui.按钮1->click();
    query();  // the hung-up line cannot be opened again
    EXPECT_FALSE(port->is_open());
    EXPECT_EQ(lamp(), windows_colour::green);
    EXPECT_EQ(state.relay_reply_buffer, "");
}
