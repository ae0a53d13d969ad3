/*
 * Tests lunar_date and its naming helpers: the lunar month and day for Gregorian dates, the label
 * for each day, independence from the TZ time zone, and empty names for an invalid date.
 */
#include "platform/lunar_date.h"

#include <gtest/gtest.h>

#include <ctime>

// Dates checked against the published Chinese calendar: new years, the last
// day of a year without a thirtieth, and the first days of leap months.
TEST(LunarDate, GivesTheLunarMonthAndDay) {
    struct Case {
        QDate date;
        const char* month;
        const char* day;
        const char* label;
    };
    // The label is the month name on a month's first day, leap months included, and the day name
    // on every other day. For example, 2023-03-22 gives 闰二月 and 2023-03-21 gives 三十.
    const Case cases[] = {
        {QDate(2024, 2, 10), "正月", "初一", "正月"},
        {QDate(2025, 1, 29), "正月", "初一", "正月"},
        {QDate(2026, 2, 17), "正月", "初一", "正月"},
        {QDate(2024, 2, 9), "腊月", "三十", "三十"},
        {QDate(2025, 1, 28), "腊月", "廿九", "廿九"},
        {QDate(2023, 3, 22), "闰二月", "初一", "闰二月"},
        {QDate(2023, 3, 21), "二月", "三十", "三十"},
        {QDate(2025, 7, 25), "闰六月", "初一", "闰六月"},
        {QDate(2025, 8, 23), "七月", "初一", "七月"},
        {QDate(2024, 2, 19), "正月", "初十", "初十"},
        {QDate(2024, 2, 20), "正月", "十一", "十一"},
        {QDate(2024, 2, 29), "正月", "二十", "二十"},
        {QDate(2024, 3, 1), "正月", "廿一", "廿一"},
        {QDate(2026, 12, 15), "冬月", "初七", "初七"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString(Qt::ISODate).toStdString());
        const LunarDate lunar = lunar_date(c.date);
        EXPECT_EQ(lunar_month_name(lunar), QString::fromUtf8(c.month));
        EXPECT_EQ(lunar_day_name(lunar.day), QString::fromUtf8(c.day));
        EXPECT_EQ(lunar_day_label(lunar), QString::fromUtf8(c.label));
    }
}

// The machine's time zone never moves a date to its neighbour.
TEST(LunarDate, DoesNotDependOnTheTimeZone) {
    const bool had_zone = qEnvironmentVariableIsSet("TZ");
    const QByteArray saved = qgetenv("TZ");
    // Kiritimati is UTC+14 and Pago Pago UTC−11, so a conversion through local time would move the
    // date in at least one of them.
    for (const char* zone : {"Pacific/Kiritimati", "Pacific/Pago_Pago", "Asia/Shanghai"}) {
        SCOPED_TRACE(zone);
        qputenv("TZ", zone);
        tzset();
        const LunarDate lunar = lunar_date(QDate(2024, 2, 10));
        EXPECT_EQ(lunar.month, 1);
        EXPECT_EQ(lunar.day, 1);
    }
    // TZ is restored, or removed if it was unset, and tzset reads it again so that later tests see
    // the original zone.
    if (had_zone)
        qputenv("TZ", saved);
    else
        qunsetenv("TZ");
    tzset();
}

TEST(LunarDate, AnInvalidDateHasNoName) {
    const LunarDate lunar = lunar_date(QDate());
    EXPECT_EQ(lunar.month, 0);
    EXPECT_TRUE(lunar_month_name(lunar).isEmpty());
    // Day numbers outside 1 to 30 have no name.
    EXPECT_TRUE(lunar_day_name(0).isEmpty());
    EXPECT_TRUE(lunar_day_name(31).isEmpty());
}
