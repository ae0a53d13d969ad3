#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

// Writes the whole file to a temporary file beside it and renames it into place,
// so a crash or a full disk never leaves half a file. An existing file keeps its
// permissions; a new one gets `new_file_mode` (for example 0600).
bool write_file_atomically(const QString& path, const QByteArray& contents,
                           unsigned new_file_mode = 0644);

// A file written piece by piece into a temporary beside it and renamed into
// place by commit(); one dropped before that leaves the old file as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path, unsigned new_file_mode = 0644);
    // False when the temporary cannot be made.
    bool open() { return temporary_.open(); }
    QIODevice& device() { return temporary_; }
    // Flushes and syncs the temporary and renames it into place.
    bool commit();

private:
    QString path_;
    unsigned new_file_mode_;
    QTemporaryFile temporary_;
};

// The QTemporaryFile template of the program's temporary files beside `path`:
// hidden, named after the file, and marked with the program's name,
// ".<file>.quelv-XXXXXX", so that no file a user names is taken for one.
QString temporary_file_template(const QString& path);

// The name of the file whose temporary `name` is, when `name` has the form of
// temporary_file_template: ".<file>.quelv-" and six letters or digits. Empty for
// any other name. Such a file is left behind only when the program is killed
// between writing and renaming.
QString atomic_write_target(const QString& name);
