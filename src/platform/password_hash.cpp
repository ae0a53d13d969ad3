#include "platform/password_hash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace {

// Every load and every save opens the file, so each check must stay cheap (about
// 1.5 ms here). More rounds would not make a seven-digit password strong, and
// the file's contents are readable without it anyway.
constexpr int default_iterations = 1000;
// A damaged or hostile file must not make a check run for minutes.
constexpr int max_iterations = 1000000;
constexpr int salt_size = 16;
constexpr int hash_size = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, hash_size);
}

}  // namespace

PasswordHash PasswordHash::of(const QString& password) {
    QByteArray salt(salt_size, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()),
                                          salt_size / sizeof(quint32));
    return {salt, default_iterations, derive(password, salt, default_iterations)};
}

bool PasswordHash::matches(const QString& password) const {
    if (iterations <= 0 || iterations > max_iterations || salt.isEmpty() || hash.size() != hash_size) return false;
    const QByteArray candidate = derive(password, salt, iterations);
    // Compared in full whatever differs first.
    char difference = 0;
    for (int i = 0; i < hash_size; ++i) difference |= candidate[i] ^ hash[i];
    return difference == 0;
}
