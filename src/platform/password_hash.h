#pragma once

#include <QByteArray>
#include <QString>

// A salted PBKDF2-SHA256 hash, so a file can check a password without holding it.
struct PasswordHash {
    QByteArray salt;
    int iterations = 0;
    QByteArray hash;

    // A fresh random salt each time.
    static PasswordHash of(const QString& password);
    bool matches(const QString& password) const;
};
