#pragma once

#include <QDate>
#include <QString>

// A day of the Chinese lunar calendar, as ICU's Chinese calendar reckons it.
struct LunarDate {
    int month = 0;  // 1 … 12; 0 when the date could not be converted
    int day = 0;    // 1 … 30
    bool leap = false;  // the leap month that follows month `month`
};

LunarDate lunar_date(const QDate& date);

// "正月", "二月" … "十月", "冬月", "腊月"; a leap month gets "闰" in front.
QString lunar_month_name(const LunarDate& date);

// "初一" … "初十", "十一" … "二十", "廿一" … "廿九", "三十".
QString lunar_day_name(int day);

// What a month view shows under the day: the lunar day, or on the first day of
// a lunar month that month's name.
QString lunar_day_label(const LunarDate& date);
