/*
 * Keeps the remote password as text labelled pbkdf2-sha256 and checks given passwords against it.
 * to_text and from_text turn a PasswordHash into that five-part, '$'-separated text and back.
 * remote_password_to_store decides what a save writes. remote_password_matches accepts either the
 * hashed form or a plain value.
 */
#include "core/remote_password.h"

#include <QStringList>
#include <optional>

#include "platform/password_hash.h"

namespace {

// "$pbkdf2-sha256$<iterations>$<salt>$<hash>", salt and hash in URL-safe Base64
// without padding, so the value holds no character an INI line treats specially.
const QString scheme = QStringLiteral("pbkdf2-sha256");
constexpr auto base64 = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QString to_text(const PasswordHash& hash) {
    return u'$' + scheme + u'$' + QString::number(hash.iterations) + u'$' +
           QString::fromLatin1(hash.salt.toBase64(base64)) + u'$' +
           QString::fromLatin1(hash.hash.toBase64(base64));
}

std::optional<PasswordHash> from_text(const QString& text) {
    const QStringList parts = text.split(u'$');
    // Text that starts with '$' splits into an empty first part, so a hash gives exactly five
    // parts. Any other shape or scheme is read as a plain password.
    if (parts.size() != 5 || !parts[0].isEmpty() || parts[1] != scheme) return std::nullopt;
    bool number = false;
    const int iterations = parts[2].toInt(&number);
    const auto salt = QByteArray::fromBase64Encoding(parts[3].toLatin1(), base64);
    const auto hash = QByteArray::fromBase64Encoding(parts[4].toLatin1(), base64);
    // A count that is not a number, or bad Base64 in salt or hash, also makes the value count as
    // plain.
    if (!number || !salt || !hash) return std::nullopt;
    return PasswordHash{*salt, iterations, *hash};
}

}  // namespace

QString remote_password_to_store(const QString& typed, const QString& stored) {
    if (!typed.isEmpty()) return to_text(PasswordHash::of(typed));
    // With nothing typed, an empty or already hashed value is kept as it is, and a plain one is
    // hashed.
    if (stored.isEmpty() || from_text(stored)) return stored;
    return to_text(PasswordHash::of(stored));
}

bool remote_password_matches(const QString& stored, const QString& given) {
    if (stored.isEmpty()) return false;
    if (const auto hash = from_text(stored)) return hash->matches(given);
    // A plain value from an older installation, compared in full.
    const QByteArray a = stored.toUtf8();
    const QByteArray b = given.toUtf8();
    // Different lengths start the difference at 1. Every byte of stored is still compared, with
    // missing bytes of given taken as zero, so the loop's length depends only on stored.
    char difference = a.size() == b.size() ? 0 : 1;
    for (qsizetype i = 0; i < a.size(); ++i) difference |= a[i] ^ (i < b.size() ? b[i] : '\0');
    return difference == 0;
}
