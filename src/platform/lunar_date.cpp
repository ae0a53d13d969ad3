/*
 * Turns a Gregorian date into its Chinese lunar month and day through ICU, and names them as a
 * calendar shows them: the month's name on the first day of a lunar month, the day's name on every
 * other day.
 */
#include "platform/lunar_date.h"

#include <unicode/calendar.h>
#include <unicode/timezone.h>

#include <QDateTime>
#include <QStringList>

#include <memory>

LunarDate lunar_date(const QDate& date) {
    if (!date.isValid()) return {};
    UErrorCode status = U_ZERO_ERROR;
    // Reckoned in GMT from noon of the day, so the machine's time zone cannot
    // move the date across midnight.
    const std::unique_ptr<icu::Calendar> chinese(icu::Calendar::createInstance(
        icu::TimeZone::getGMT()->clone(), icu::Locale("zh_CN@calendar=chinese"), status));
    if (U_FAILURE(status)) return {};
    // ICU's UDate counts milliseconds since the epoch, as QDateTime does, so noon UTC of the date
    // passes straight through.
    const qint64 noon = date.startOfDay(Qt::UTC).toMSecsSinceEpoch() + 12 * 3600 * 1000;
    chinese->setTime(static_cast<UDate>(noon), status);
    // ICU counts months from 0, hence the +1; a leap month keeps the number of the month before it
    // and sets UCAL_IS_LEAP_MONTH instead.
    const LunarDate lunar{chinese->get(UCAL_MONTH, status) + 1, chinese->get(UCAL_DATE, status),
                          chinese->get(UCAL_IS_LEAP_MONTH, status) != 0};
    return U_FAILURE(status) ? LunarDate{} : lunar;
}

QString lunar_month_name(const LunarDate& date) {
    static const QStringList names = QStringLiteral("正月 二月 三月 四月 五月 六月 七月 八月 九月 十月 冬月 腊月")
                                         .split(QLatin1Char(' '));
    if (date.month < 1 || date.month > 12) return {};
    return (date.leap ? QStringLiteral("闰") : QString()) + names[date.month - 1];
}

QString lunar_day_name(int day) {
    static const QStringList units = QStringLiteral("十 一 二 三 四 五 六 七 八 九")
                                         .split(QLatin1Char(' '));
    if (day < 1 || day > 30) return {};
    if (day == 10) return QStringLiteral("初十");
    if (day == 20) return QStringLiteral("二十");
    if (day == 30) return QStringLiteral("三十");
    static const QStringList tens = QStringLiteral("初 十 廿").split(QLatin1Char(' '));
    // Days 1 to 9 take 初, 11 to 19 take 十, and 21 to 29 take 廿: day 23 gives tens[2] + units[3],
    // "廿三".
    return tens[day / 10] + units[day % 10];
}

QString lunar_day_label(const LunarDate& date) {
    return date.day == 1 ? lunar_month_name(date) : lunar_day_name(date.day);
}
