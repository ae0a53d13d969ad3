/*
 * Checks how read_remote_message turns a received byte chunk into a leading number, a command, an
 * optional offered password and alarm, bell and weather flags, matched against a fixed list of
 * bell names. Each Case row runs through the one parameterised test, which compares every field.
 * The second group checks remote_bell_names_replies, which splits a '*'-separated listing over two
 * replies.
 */
#include "net/remote_message.h"

#include "core/text_array.h"
#include "platform/text.h"

#include <gtest/gtest.h>

namespace {

// The given names come first, then four fixed words, so every list built here ends in the same
// four entries.
TextArray bells(const QStringList& names) {
    TextArray array;
    for (const QString& name : names) array.append(name);
    for (const char* word : {"天气预报", "放音乐", "语音朗读", "播电台"}) array.append(QString::fromUtf8(word));
    return array;
}

// The name "10+x" lets one chunk be both a password command and a bell name, as its case with bell
// set shows.
const TextArray bell_names = bells({QStringLiteral("上课铃"), QStringLiteral("10+x"), QStringLiteral("上课铃")});

// Flags left out of an initializer stay false. An empty {} password means none was read, while
// QString() means an empty one was offered.
struct Case {
    QByteArray chunk;
    int number;
    RemoteCommand command;
    std::optional<QString> password;
    bool alarm = false;
    bool bell = false;
    bool weather = false;
};

class ReadingAMessage : public ::testing::TestWithParam<Case> {};

TEST_P(ReadingAMessage, GivesItsNumberCommandPasswordAndName) {
    const Case& c = GetParam();
    const RemoteMessage message = read_remote_message(c.chunk, bell_names);
    EXPECT_EQ(message.number, c.number);
    EXPECT_EQ(message.command, c.command);
    EXPECT_EQ(message.offered_password, c.password);
    EXPECT_EQ(message.alarm, c.alarm);
    EXPECT_EQ(message.bell, c.bell);
    EXPECT_EQ(message.weather, c.weather);
}

QByteArray gbk(const char* utf8) { return text::to_gbk(QString::fromUtf8(utf8)); }

// The number reads like a leading integer: a space and a sign are accepted and reading stops at
// the first non-digit, so "1.9" and "10.5+a" keep 1 and 10. A second '+' or a chunk of 3 + 254 =
// 257 bytes gives no password. Alarm and bell need the whole text to match, so a trailing space or
// 上课 alone sets neither.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingAMessage,
    ::testing::Values(
        Case{"1", 1, RemoteCommand::amp_on, {}},
        Case{"1.9", 1, RemoteCommand::amp_on, {}},
        Case{"1abc", 1, RemoteCommand::amp_on, {}},
        Case{"abc", 0, RemoteCommand::none, {}},
        Case{"14", 14, RemoteCommand::next_track, {}},  // '1' and '4' read together
        Case{"17", 17, RemoteCommand::bell_names, {}},
        Case{"18", 18, RemoteCommand::none, {}},
        Case{"0", 0, RemoteCommand::none, {}},
        Case{"-1", -1, RemoteCommand::none, {}},
        Case{" 6", 6, RemoteCommand::bell_listing, {}},
        Case{QByteArray("11\0" "7", 4), 11, RemoteCommand::status, {}},  // the text ends at a zero byte
        Case{gbk("10+秘密"), 10, RemoteCommand::password_check, QStringLiteral("秘密")},
        Case{"10+", 10, RemoteCommand::password_check, QString()},
        Case{"10", 10, RemoteCommand::password_check, {}},
        Case{"10+a+b", 10, RemoteCommand::password_check, {}},
        Case{"10.5+a", 10, RemoteCommand::password_check, QStringLiteral("a")},
        Case{"10+x", 10, RemoteCommand::password_check, QStringLiteral("x"), false, true},
        // A password message is at most 256 bytes.
        Case{"10+" + QByteArray(253, 'p'), 10, RemoteCommand::password_check, QString(253, u'p')},
        Case{"10+" + QByteArray(254, 'p'), 10, RemoteCommand::password_check, {}},
        Case{"10+" + QByteArray(1 << 20, '+'), 10, RemoteCommand::password_check, {}},
        Case{gbk("警报"), 0, RemoteCommand::none, {}, true},
        Case{gbk("警报 "), 0, RemoteCommand::none, {}},
        Case{gbk("上课铃"), 0, RemoteCommand::none, {}, false, true},
        Case{gbk("天气预报"), 0, RemoteCommand::none, {}, false, true, true},
        Case{gbk("放音乐"), 0, RemoteCommand::none, {}, false, true},
        Case{gbk("上课"), 0, RemoteCommand::none, {}}));

// The bell names as command 17 lists them, one name long enough to make the
// list `length` characters: the name, "*", "天气预报*" and "警报*".
TextArray names_listing(int length, const QString& fill) {
    // The fixed tail takes 9 characters, so length 700 with fill 铃 gives a 691-character name.
    return bells({fill.repeated(length - 9)});
}

struct Split {
    int length;
    int first;   // characters in the first reply
    int second;  // in the second
};

class BellNameReplies : public ::testing::TestWithParam<Split> {};

TEST_P(BellNameReplies, CutAt699WithThe699thCharacterInBoth) {
    const Split& split = GetParam();
    // 𠀀 takes two UTF-16 units, so both fills pass only if the cut is counted in code points, as
    // the toUcs4 comparisons check.
    for (const QString& fill : {QStringLiteral("铃"), QString::fromUcs4(U"𠀀")}) {
        const TextArray names = names_listing(split.length, fill);
        const QStringList replies = remote_bell_names_replies(names);
        ASSERT_EQ(replies.size(), 2);
        const QList<uint> whole =
            (names.at(1) + QStringLiteral("*天气预报*警报*")).toUcs4();
        ASSERT_EQ(whole.size(), split.length);
        EXPECT_EQ(replies[0].toUcs4(), whole.mid(0, split.first));
        // For length 1400 the second reply holds indices 698 to 1396, so it is capped at 699
        // characters and the last three are not sent.
        EXPECT_EQ(replies[1].toUcs4(), whole.mid(698, split.second));
        // Every character whole: the GBK text reads back unchanged.
        for (const QString& reply : replies) EXPECT_EQ(text::from_gbk(text::to_gbk(reply)), reply);
    }
}

INSTANTIATE_TEST_SUITE_P(Lengths, BellNameReplies,
                         ::testing::Values(Split{698, 698, 0}, Split{699, 699, 1},
                                           Split{700, 699, 2}, Split{1400, 699, 699}));

TEST(BellNameReplies, ListEveryBellButTheLastThreeWordsThenTheAlarm) {
    const QStringList replies = remote_bell_names_replies(bells({QStringLiteral("上课铃"), QStringLiteral("下课铃")}));
    // Of the six entries, only 放音乐, 语音朗读 and 播电台 are dropped, and 警报 follows 天气预报.
    EXPECT_EQ(replies, QStringList({QStringLiteral("上课铃*下课铃*天气预报*警报*"), QString()}));
    // With no names, the listing is just the alarm, and the second reply is still there but empty.
    EXPECT_EQ(remote_bell_names_replies(TextArray()),
              QStringList({QStringLiteral("警报*"), QString()}));
}

}  // namespace
