/*
 * Table-driven checks of two byte-level scanners in weather_page. chinese_runs picks runs of
 * non-ASCII bytes out of a page, and temperatures picks out temperature readings. A failed
 * comparison prints the case's name, or its page, so the broken case shows.
 */
#include "sound/weather_page.h"

#include <gtest/gtest.h>

namespace {

// QByteArray(const char*) stops at the first zero byte, so no case here can hold a zero byte.
QByteArray bytes(const char* b) { return QByteArray(b); }

}  // namespace

TEST(WeatherPage, ChineseRunsAreMatchedByteByByte) {
    const struct {
        const char* name;
        QByteArray page;
        QList<QByteArray> runs;
    } cases[] = {
        {"ascii only", bytes("<b>abc</b>"), {}},
        {"two runs split by markup",
         bytes("<i>\xB1\xB1\xBE\xA9</i>\xC7\xE7"),
         {bytes("\xB1\xB1\xBE\xA9"), bytes("\xC7\xE7")}},
        // A1h is no lead byte, but E6h, the second byte of the degree sign, is.
        {"run starting inside a character", bytes("5\xA1\xE6\xC7\xE7<"), {bytes("\xE6\xC7\xE7")}},
        {"lead byte alone at the end", bytes("a\xB0"), {bytes("\xB0")}},
        {"bytes outside the lead range", bytes("\xAF\xA1\xF8\xA1\xFF"), {}},
        {"run ends at FFh and at ASCII",
         bytes("\xF7\xFE\xFF\xB0\xA0z"),
         {bytes("\xF7\xFE"), bytes("\xB0\xA0")}},
    };
    // Whole lists are compared, so the order and the number of runs both count; pages with no run
    // expect an empty list.
    for (const auto& c : cases) EXPECT_EQ(weather_page::chinese_runs(c.page), c.runs) << c.name;
}

// The last case lists near misses that give no match: a sign with no digit, a space between digit
// and sign, and a sign cut short or with another second byte.
TEST(WeatherPage, TemperaturesFollowThePatternsBacktracking) {
    const struct {
        const char* page;
        QList<QByteArray> found;
    } cases[] = {
        {"-5\xA1\xE6", {bytes("-5\xA1\xE6")}},
        {"12\xA1\xE6/-12\xA1\xE6", {bytes("12\xA1\xE6"), bytes("-12\xA1\xE6")}},
        {"--5\xA1\xE6", {bytes("-5\xA1\xE6")}},  // the second minus starts the match
        {"123\xA1\xE6", {bytes("23\xA1\xE6")}},  // at most two digits
        {"1\xA1\xE6"
         "2\xA1\xE6",
         {bytes("1\xA1\xE6"), bytes("2\xA1\xE6")}},
        {"-\xA1\xE6 5 \xA1\xE6 7\xA1 8\xA1\xE5 9", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(weather_page::temperatures(bytes(c.page)), c.found) << c.page;
}
