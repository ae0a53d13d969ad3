#include "platform/speech_sound_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace {

const QString prefix = QStringLiteral("quelv-spoken-");

// A folder is made under a hidden name and gets its own name only once its lock
// is held, so a folder of that name whose lock is missing or free belongs to no
// live process. It is removed while this holds the lock.
void remove_if_left_behind(const QString& folder) {
    const QByteArray lock_path = QFile::encodeName(folder + QStringLiteral("/lock"));
    const int lock = ::open(lock_path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (lock < 0) {
        if (errno == ENOENT) QDir(folder).removeRecursively();
        return;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) QDir(folder).removeRecursively();
    ::close(lock);
}

void remove_left_behind(const QString& parent) {
    const QFileInfoList folders = QDir(parent).entryInfoList(
        {prefix + u'*'}, QDir::Dirs | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders)
        if (folder.ownerId() == ::geteuid()) remove_if_left_behind(folder.absoluteFilePath());
}

}  // namespace

SpeechSoundFolder::SpeechSoundFolder(const QString& parent) {
    remove_left_behind(parent);
    QByteArray staging = QFile::encodeName(parent + QStringLiteral("/.") + prefix) + "XXXXXX";
    if (!::mkdtemp(staging.data())) return;
    const QByteArray lock_path = staging + "/lock";
    const int lock = ::open(lock_path.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    const QByteArray named =
        QFile::encodeName(parent + u'/') + staging.mid(staging.lastIndexOf('/') + 2);
    if (lock < 0 || ::flock(lock, LOCK_EX | LOCK_NB) != 0 ||
        ::rename(staging.constData(), named.constData()) != 0) {
        if (lock >= 0) ::close(lock);
        QDir(QFile::decodeName(staging)).removeRecursively();
        return;
    }
    lock_ = lock;
    path_ = QFile::decodeName(named);
}

SpeechSoundFolder::~SpeechSoundFolder() {
    if (!valid()) return;
    // Removed before the lock goes: until then other processes leave it alone.
    QDir(path_).removeRecursively();
    ::close(lock_);
}
