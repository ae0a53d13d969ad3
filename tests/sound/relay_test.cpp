#include "core/lamp.h"
#include "platform/windows_colour.h"
#include "sound/relay.h"
#include "sound/relay_code.h"
#include "support/test_window.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray bytes_of(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values) bytes.append(static_cast<char>(value));
    return bytes;
}

}  // namespace

TEST(HexCodeToBytes, ConvertsEachBlankSeparatedPart) {
    struct Case {
        const char* code;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"42", bytes_of({0x42})},
        {"4A 0D", bytes_of({0x4A, 0x0D})},
        {"7", bytes_of({0x77})},                         // one character used twice
        {"123", bytes_of({0x13})},                       // middle ignored
        {"G1", bytes_of({0x01})},                        // no hex digit counts 0
        {"4a ff", bytes_of({0x4A, 0xFF})},               // lower case reads as hex
        {"42  41", bytes_of({0x42, 0x00, 0x41})},        // two blanks: an empty part
        {" 42", bytes_of({0x00, 0x42})},                 // leading blank: an empty part
        {"42 ", bytes_of({0x42})},                       // closing blank opens no part
        {"", QByteArray()},                              // nothing to send
        {"A0 01 00 A1", bytes_of({0xA0, 0x01, 0x00, 0xA1})},
        {"4\t2 4,1", bytes_of({0x42, 0x41})},            // only the blank separates
        {"42\t", bytes_of({0x40})},
        {"铃 4铃 铃4", bytes_of({0x00, 0x40, 0x04})},    // a Chinese character counts 0
        {"42\u300041", bytes_of({0x41})},                // an ideographic space is no blank
    };
    for (const Case& c : cases)
        EXPECT_EQ(hex_code_to_bytes(QString::fromUtf8(c.code)).toHex(' '), c.bytes.toHex(' '))
            << c.code;
}

namespace {

// No port: sends only clear the buffer, and bytes are handed in directly.
class RelayReply : public ::testing::Test, protected TestWindow {
protected:
    int lamp() const { return window.ui.电路1->colour(); }
};

}  // namespace

TEST_F(RelayReply, LampFollowsTheWholeReplySinceTheLastSend) {
    constexpr int unchanged = windows_colour::red;  // neither colour the relay writes
    constexpr int green = windows_colour::green;
    constexpr int black = windows_colour::black;
    struct Case {
        const char* on_reply;
        const char* off_reply;
        std::vector<int> bytes;
        std::vector<int> lamp_after_each;
    };
    const Case cases[] = {
        {"42", "41", {0x42}, {green}},
        {"42", "41", {0x41}, {black}},
        {"42", "D", {0x0D}, {black}},
        {"42", "0D", {0x0D}, {unchanged}},
        {"42", "d", {0x0D}, {unchanged}},
        {"42", "41", {0x43}, {unchanged}},
        {"A0 1 1 A2", "41", {0xA0, 0x01, 0x01, 0xA2, 0x05},
         {unchanged, unchanged, unchanged, green, green}},
        {"A0 01 01 A2", "41", {0xA0, 0x01, 0x01, 0xA2}, {unchanged, unchanged, unchanged, unchanged}},
        {"42", "42", {0x42}, {green}},                                      // black, then green
        {"42", "41", {0x42, 0x42}, {green, green}},                         // on code and query both answered
        {"42", "41", {0x41, 0x42}, {black, black}},                         // a match is never undone
        {"42 ", "41", {0x42}, {unchanged}},                                 // trailing blank in the setting
        {"", "41", {0x00}, {unchanged}},
        {"0 A 42 FF", "41", {0x00, 0x0A, 0x42, 0xFF}, {unchanged, unchanged, unchanged, green}},
    };
    for (const Case& c : cases) {
        state.relay_on_reply = QString::fromUtf8(c.on_reply);
        state.relay_off_reply = QString::fromUtf8(c.off_reply);
        window.ui.电路1->set_colour(unchanged);
        send_relay_code(window, "43");
        for (std::size_t i = 0; i < c.bytes.size(); ++i) {
            relay_byte_received(window, c.bytes[i]);
            EXPECT_EQ(lamp(), c.lamp_after_each[i])
                << c.on_reply << " / " << c.off_reply << ", after byte " << i + 1;
        }
    }
}

TEST_F(RelayReply, BufferHoldsUpperCaseHexAndEverySendClearsIt) {
    state.relay_on_reply = "0 A 42 FF 1";
    for (int value : {0x00, 0x0A, 0x42, 0xFF}) relay_byte_received(window, value);
    EXPECT_EQ(state.relay_reply_buffer, "0 A 42 FF ");

    send_relay_code(window, "A0 01 01 A2");  // a settings test button's send
    EXPECT_EQ(state.relay_reply_buffer, "");
    relay_byte_received(window, 0x42);
    send_relay_on(window);
    EXPECT_EQ(state.relay_reply_buffer, "");
}

TEST_F(RelayReply, EndlessChatterNeitherGrowsTheBufferNorChangesTheLamp) {
    state.relay_on_reply = "42";
    state.relay_off_reply = "41 41";
    relay_byte_received(window, 0x42);
    ASSERT_EQ(lamp(), windows_colour::green);
    for (int i = 0; i < 10000; ++i) relay_byte_received(window, 0x41);
    EXPECT_LE(state.relay_reply_buffer.size(), 9);
    EXPECT_EQ(lamp(), windows_colour::green);

    send_relay_off(window);
    relay_byte_received(window, 0x41);
    relay_byte_received(window, 0x41);
    EXPECT_EQ(lamp(), windows_colour::black);
}
