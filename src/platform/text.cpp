/*
 * Converts edge text to and from GB18030 and reads numbers leniently. The three number readers
 * share leading_decimal and differ only in whether a fraction is read and whether the result is
 * truncated and clamped to int.
 */
#include "platform/text.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cmath>
#include <limits>

namespace text {

QString from_gbk(const QByteArray& bytes) {
    // Bytes after the first zero are dropped: "AB\0CD" decodes as "AB".
    const qsizetype zero = bytes.indexOf('\0');
    const QByteArray head = zero < 0 ? bytes : bytes.left(zero);
    QStringDecoder decoder("GB18030");
    return decoder.decode(head);
}

QByteArray to_gbk(const QString& value) {
    QStringEncoder encoder("GB18030");
    return encoder.encode(value);
}

namespace {

// Reads [blanks][sign]digits[.digits] from the start of the text, as a double.
// Returns false when no digit stands where the number should begin.
bool leading_decimal(const QString& value, bool allow_fraction, double& result) {
    qsizetype i = 0;
    const qsizetype n = value.size();
    while (i < n && (value[i] == u' ' || value[i] == u'\t')) ++i;
    bool negative = false;
    if (i < n && (value[i] == u'-' || value[i] == u'+')) {
        // A sign with no digits after it still fails, so "-" reads as 0.
        negative = value[i] == u'-';
        ++i;
    }
    double whole = 0;
    bool any_digit = false;
    while (i < n && value[i] >= u'0' && value[i] <= u'9') {
        // Digits build up in a double, so a long run such as "99999999999" does not overflow
        // before clamping.
        whole = whole * 10 + (value[i].unicode() - u'0');
        any_digit = true;
        ++i;
    }
    // Without fractions, reading stops at the point: "3.9" gives 3. With them, ".5" counts as a
    // number and gives 0.5.
    if (allow_fraction && i < n && value[i] == u'.') {
        ++i;
        double scale = 0.1;
        while (i < n && value[i] >= u'0' && value[i] <= u'9') {
            whole += (value[i].unicode() - u'0') * scale;
            scale /= 10;
            any_digit = true;
            ++i;
        }
    }
    if (!any_digit) return false;
    result = negative ? -whole : whole;
    return true;
}

int clamp_to_int(double value) {
    // Truncation goes toward zero, so -2.7 gives -2; values past the int range stick at its ends,
    // so 99999999999 gives 2147483647.
    const double truncated = std::trunc(value);
    if (truncated > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (truncated < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

}  // namespace

int to_number(const QString& value) {
    double result = 0;
    // "12.9kg" gives 12.
    return leading_decimal(value, true, result) ? clamp_to_int(result) : 0;
}

int to_integer(const QString& value) {
    double result = 0;
    return leading_decimal(value, false, result) ? clamp_to_int(result) : 0;
}

double to_decimal(const QString& value) {
    double result = 0;
    // "-3.25x" gives -3.25; "abc" gives 0.
    return leading_decimal(value, true, result) ? result : 0;
}

}  // namespace text
