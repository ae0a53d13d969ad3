/*
 * Checks the text helpers: GBK conversion both ways, reading numbers from text, Windows colour
 * numbers against QColor, the weekday numbering, and the formatting and parsing of dates and
 * times.
 */
#include "platform/date_time_text.h"
#include "platform/text.h"
#include "platform/windows_colour.h"

#include <gtest/gtest.h>

TEST(Text, GbkIsCutAtTheFirstZeroByteAndRoundTrips) {
    const QByteArray bytes = text::to_gbk(QStringLiteral("铃声abc"));
    EXPECT_EQ(bytes, QByteArray("\xC1\xE5\xC9\xF9" "abc"));
    // Everything from the first zero byte on is dropped, so the tail does not reach the result.
    EXPECT_EQ(text::from_gbk(bytes + QByteArray("\0tail", 5)), QStringLiteral("铃声abc"));
    // A lone lead byte does not throw away what stands before it.
    EXPECT_TRUE(text::from_gbk(QByteArray("ok\xC1")).startsWith(QStringLiteral("ok")));
}

TEST(Text, NumberIntegerAndDecimalConversions) {
    struct Case {
        const char* text;
        int number;
        int integer;
        double decimal;
    };
    // to_number and to_integer read a leading number, skip surrounding blanks and ignore trailing
    // text. They truncate toward zero ("-0.9" gives 0, "7.9" gives 7) and clamp at the int
    // maximum, while to_decimal keeps the full value. Text with no number gives 0.
    const Case cases[] = {
        {"", 0, 0, 0},           {"abc", 0, 0, 0},       {"7.9", 7, 7, 7.9},
        {"-3.5", -3, -3, -3.5},  {"12", 12, 12, 12},     {" 42 ", 42, 42, 42},
        {"15abc", 15, 15, 15},   {".5", 0, 0, 0.5},      {"-0.9", 0, 0, -0.9},
        {"+8", 8, 8, 8},         {"2.9次", 2, 2, 2.9},
        {"99999999999", 2147483647, 2147483647, 99999999999.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text::to_number(QString::fromUtf8(c.text)), c.number) << c.text;
        EXPECT_EQ(text::to_integer(QString::fromUtf8(c.text)), c.integer) << c.text;
        EXPECT_DOUBLE_EQ(text::to_decimal(QString::fromUtf8(c.text)), c.decimal) << c.text;
    }
}

TEST(WindowsColour, ConvertsBothWays) {
    EXPECT_EQ(windows_colour::to_qcolor(windows_colour::green), QColor(0, 255, 0));
    EXPECT_EQ(windows_colour::to_qcolor(windows_colour::red), QColor(255, 0, 0));
    // The colour number holds red in its lowest byte and blue in its highest: 192 * 65536 + 96 *
    // 256 + 0 = 12607488.
    EXPECT_EQ(windows_colour::to_qcolor(12607488), QColor(0, 96, 192));
    EXPECT_EQ(windows_colour::from_qcolor(QColor(0, 96, 192)), 12607488);
}

// Weekdays run from 1 for Sunday to 7 for Saturday.
TEST(DateTimeText, WeekdayStartsOnSunday) {
    EXPECT_EQ(date_time_text::weekday_of(QDate(2026, 12, 13)), 1);  // Sunday
    EXPECT_EQ(date_time_text::weekday_of(QDate(2026, 12, 14)), 2);  // Monday
    EXPECT_EQ(date_time_text::weekday_of(QDate(2026, 12, 19)), 7);  // Saturday
}

TEST(DateTimeText, FormatsAndParsesToTheSecond) {
    const QDateTime moment(QDate(2026, 9, 1), QTime(8, 5, 3));
    EXPECT_EQ(date_time_text::format_date_time(moment), QStringLiteral("2026-09-01 08:05:03"));
    EXPECT_EQ(date_time_text::parse_time(QStringLiteral("8:00")), QTime(8, 0));
    EXPECT_EQ(date_time_text::parse_time(QStringLiteral("23:59:42")), QTime(23, 59, 42));
    EXPECT_FALSE(date_time_text::parse_time(QStringLiteral("25:00")).isValid());
    EXPECT_FALSE(date_time_text::parse_time(QStringLiteral("上课")).isValid());
    // Month, day and hour may each have one digit.
    EXPECT_EQ(date_time_text::parse_date_time(QStringLiteral("2026-9-1 9:15:30")),
              QDateTime(QDate(2026, 9, 1), QTime(9, 15, 30)));
    // A day the month does not have makes the result invalid.
    EXPECT_FALSE(date_time_text::parse_date_time(QStringLiteral("2026-02-30")).isValid());
}

TEST(DateTimeText, ReadsTimesOfDayWithOneOrTwoDigitsPerField) {
    const QTime invalid;
    // Hours, minutes and optional seconds each take one or two ASCII digits. Blanks are trimmed
    // only around the whole text. Out-of-range values, extra or empty fields and a lone hour are
    // all invalid.
    const std::pair<const char*, QTime> cases[] = {
        {" 08:05:03\r\n", QTime(8, 5, 3)},  // blanks around
        {"\t7:5:9", QTime(7, 5, 9)},
        {"00:00", QTime(0, 0)},
        {"0:00:60", invalid},
        {"24:00:00", invalid},
        {"123:00", invalid},
        {"8:000", invalid},
        {"8:00:00:00", invalid},
        {"8:00:", invalid},
        {"8", invalid},
        {"8 :00", invalid},
        {"８:00", invalid},  // full-width digits are no digits
        {"", invalid},
    };
    for (const auto& [text, time] : cases)
        EXPECT_EQ(date_time_text::parse_time(QString::fromUtf8(text)), time) << text;
}
