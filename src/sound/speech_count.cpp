/*
 * Steps a repeat count held as text: parse it, add the step and write it back with at most seven
 * decimals.
 */
#include "sound/speech_count.h"

#include <cmath>

#include "platform/text.h"

namespace speech_count {

namespace {

constexpr double tolerance = 0.0000001;

// "3", "2.5": seven decimals at most, the trailing zeros dropped.
QString plain_number(double value) {
    // 2.5 is written "2.5000000", and the loops cut it to "2.5"; 3.0 becomes "3".
    QString written = QString::number(value, 'f', 7);
    while (written.endsWith(u'0')) written.chop(1);
    if (written.endsWith(u'.')) written.chop(1);
    return written;
}

}  // namespace

QString stepped(const QString& count, int step) {
    const double value = text::to_decimal(count);
    // The tolerance lets "0.99999999" count as 1.
    if (value - 1 < -tolerance) return count;
    const QString next = plain_number(value + step);
    // "1" stepped down gives "0", which is turned into "1".
    if (std::abs(text::to_decimal(next)) < tolerance) return QStringLiteral("1");
    return next;
}

}  // namespace speech_count
