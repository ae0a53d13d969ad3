/*
 * Writes and reads files under the test's temporary folder, creating subfolders as needed, and
 * builds paths under the test data folder fixed at build time.
 */
#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void TempDir::write(const QString& name, const QByteArray& contents) const {
    const QString path = file(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile out(path);
    // Failures are silent: a file that cannot be opened is not written, and a failed read gives
    // empty bytes.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) out.write(contents);
}

QByteArray TempDir::read(const QString& name) const {
    QFile in(file(name));
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

QString test_data(const QString& name) {
    return QStringLiteral(QUELV_TEST_DATA_DIR "/") + name;
}
