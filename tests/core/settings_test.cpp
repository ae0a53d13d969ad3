/*
 * Checks read_setting and write_setting against a week.ini in a temporary folder. A missing file
 * yields each key's default, and a present entry, even an empty one, yields its stored text.
 * text::to_number must turn that text into the expected integer. Writing goes to a GBK-encoded
 * [week] section with CRLF line ends, with entries kept in the order they were written.
 */
#include "core/settings.h"
#include "platform/text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

// stored is the raw entry text, or nullptr to write no week.ini at all. read is the text
// read_setting must return, and as_number is what text::to_number gives for it.
struct Case {
    SettingKey key;
    const char* stored;  // nullptr: key missing
    const char* read;
    int as_number;
};

}  // namespace

TEST(Settings, EveryKeyReadsItsDefaultOrStoredValue) {
    // The numeric column shows to_number truncating toward zero and giving 0 for non-numbers:
    // "7.9" gives 7, "-3.5" gives -3, and "yes" and "abc" give 0.
    const Case cases[] = {
        {week_keys::listfile, nullptr, "list.emp", 0},
        {week_keys::baud_rate, nullptr, "9600", 9600},
        {week_keys::port, nullptr, "", 0},
        {week_keys::on_code, nullptr, "42", 42},
        {week_keys::on_code, "", "", 0},  // present but empty: not the default
        {week_keys::off_code, nullptr, "41", 41},
        {week_keys::query_code, nullptr, "43", 43},
        {week_keys::on_reply, nullptr, "42", 42},
        {week_keys::off_reply, nullptr, "41", 41},
        {week_keys::skin, nullptr, "", 0},
        {week_keys::title, nullptr, "", 0},
        {week_keys::password, nullptr, "", 0},
        {week_keys::random, "yes", "yes", 0},
        {week_keys::amp_lead, "7.9", "7.9", 7},
        {week_keys::broadcast, "-3.5", "-3.5", -3},
        {week_keys::station_index, "abc", "abc", 0},
        {week_keys::weather_city, "北京", "北京", 0},
        {week_keys::city_homophone, "1", "1", 1},
        {week_keys::timetable_state, "2", "2", 2},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh folder, so no case reads a file written by another.
        TempDir dir;
        // Key names are held as UTF-16, so they are converted with fromUtf16.
        const QString name = QString::fromUtf16(c.key.name);
        if (c.stored) {
            // The entry is written in the same form write_setting produces: a GBK-encoded [week]
            // header and one name=value line, each ending in CRLF.
            dir.write(QStringLiteral("week.ini"),
                      text::to_gbk(QStringLiteral("[week]\r\n") + name + u'=' +
                                   QString::fromUtf8(c.stored) + QStringLiteral("\r\n")));
        }
        const QString value = read_setting(dir.path(), c.key);
        EXPECT_EQ(value, QString::fromUtf8(c.read)) << name.toStdString();
        EXPECT_EQ(text::to_number(value), c.as_number) << name.toStdString();
    }
}

TEST(Settings, WriteThenReadBack) {
    TempDir dir;
    write_setting(dir.path(), week_keys::timetable_state, QStringLiteral("1"));
    write_setting(dir.path(), week_keys::weather_city, QStringLiteral("上海"));
    EXPECT_EQ(read_setting(dir.path(), week_keys::timetable_state), QStringLiteral("1"));
    EXPECT_EQ(read_setting(dir.path(), week_keys::weather_city), QStringLiteral("上海"));
    // The exact bytes show that timetable_state and weather_city are stored under the names 打铃状态
    // and 天气预报城市. The second write is appended after the first, with no spaces around '=' and a
    // CRLF after every line.
    EXPECT_EQ(dir.read(QStringLiteral("week.ini")),
              text::to_gbk(QStringLiteral("[week]\r\n打铃状态=1\r\n天气预报城市=上海\r\n")));
}
