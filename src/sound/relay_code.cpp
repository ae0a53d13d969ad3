/*
 * Turns a typed hex code into bytes, one byte for each blank-separated part.
 */
#include "sound/relay_code.h"

#include <QList>
#include <QStringView>

namespace {

int hex_value(QChar character) {
    const char16_t c = character.unicode();
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    return 0;
}

}  // namespace

QByteArray hex_code_to_bytes(const QString& code) {
    QByteArray bytes;
    if (code.isEmpty()) return bytes;
    QStringView parts = code;
    if (parts.endsWith(u' ')) parts.chop(1);
    for (const QStringView part : parts.split(u' ')) {
        const int high = part.isEmpty() ? 0 : hex_value(part.front());
        const int low = part.isEmpty() ? 0 : hex_value(part.back());
        // "A0" gives 16 * 10 + 0 = 160; "5" gives 16 * 5 + 5 = 85; two blanks in a row make an
        // empty part and a 0 byte.
        bytes.append(static_cast<char>(16 * high + low));
    }
    return bytes;
}
