/*
 * Checks the folder object that holds spoken sound files. Each object makes its own folder under a
 * parent, named with a fixed prefix and six random characters and closed to group and others. It
 * holds a flock lock on a lock file inside for as long as it lives. Destroying the object removes
 * the folder with whatever was written into it. Constructing one also sweeps the parent: it
 * removes folders of the same form whose lock no live process holds, and keeps anything that
 * differs in name, type, owner or lock state.
 */
#include "platform/speech_sound_folder.h"

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Lists every entry of the folder, hidden and system ones included, sorted by name, so an empty
// list means nothing at all was left behind.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Whether some process holds the lock of the folder: the lock is taken by open
// file, so a second open in this process is turned away like another process.
bool locked(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder + QStringLiteral("/lock")).constData(),
                          O_RDONLY | O_CLOEXEC);
    // A folder without a lock file counts as unlocked.
    if (fd < 0) return false;
    // The lock is tried without blocking, so the check never waits, and a refusal is read as the
    // lock being held elsewhere. Closing the descriptor drops the lock if this call took it.
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

// Another process holding the lock of `folder` until it is killed: one process,
// so that nothing inherits the lock and outlives it.
std::unique_ptr<QProcess> hold_lock(const QString& folder) {
    auto holder = std::make_unique<QProcess>();
    // The folder goes in as $1 rather than into the script text, so blanks or quotes in the path
    // stay one word. exec 9> creates and opens the lock file, flock -n gives up at once if the
    // lock is held, and exec sleep replaces the shell so that killing the QProcess frees the lock.
    holder->start(QStringLiteral("sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec 9>\"$1/lock\" && flock -n 9 && echo held && exec sleep 60"),
                   QStringLiteral("sh"), folder});
    // The line printed after flock succeeds is what is waited for; no output within ten seconds
    // means the lock was not taken, and the caller gets null.
    if (!holder->waitForReadyRead(10000)) return nullptr;
    return holder;
}

}  // namespace

TEST(SpeechSoundFolder, IsMadeLockedAndPrivateAndGoesWithTheObject) {
    TempDir parent;
    QString path;
    {
        SpeechSoundFolder folder(parent.path());
        ASSERT_TRUE(folder.valid());
        path = folder.path();
        EXPECT_EQ(QFileInfo(path).absolutePath(), parent.path());
        EXPECT_TRUE(QFileInfo(path).fileName().contains(
            QRegularExpression(QStringLiteral("^quelv-spoken-[A-Za-z0-9]{6}$"))))
            << path.toStdString();
        // Neither group nor others may have any permission bit on the folder.
        EXPECT_EQ(QFileInfo(path).permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                       QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        EXPECT_TRUE(locked(path));
        EXPECT_EQ(folder.file(QStringLiteral("1.wav")), path + QStringLiteral("/1.wav"));

        // A second one beside it, as of a second copy of the program, is its own.
        SpeechSoundFolder second(parent.path());
        ASSERT_TRUE(second.valid());
        EXPECT_NE(second.path(), path);
        // The second object's sweep leaves the first folder in place, because the first object
        // still holds its lock.
        EXPECT_TRUE(QFileInfo(path).isDir());
        QFile sound(folder.file(QStringLiteral("1.wav")));
        // An open file inside makes the folder non-empty when the objects are destroyed.
        ASSERT_TRUE(sound.open(QIODevice::WriteOnly));
    }
    // Both folders, their lock files and the sound file are gone once the scope ends.
    EXPECT_EQ(entries(parent.path()), QStringList{});

    // A parent that does not exist yields an invalid object.
    EXPECT_FALSE(SpeechSoundFolder(parent.file(QStringLiteral("missing"))).valid());
}

// What processes that ended left behind goes; whatever a live process holds, and
// whatever is not such a folder of this user, stays.
TEST(SpeechSoundFolder, RemovesOnlyWhatEndedProcessesLeftBehind) {
    TempDir parent;
    TempDir elsewhere;
    // Makes a folder holding one sound file, and a lock file only when asked; no lock is taken on
    // it here.
    const auto make = [&](const QString& name, bool with_lock) {
        const QString folder = parent.file(name);
        QDir().mkpath(folder);
        QFile(folder + QStringLiteral("/1.wav")).open(QIODevice::WriteOnly);
        if (with_lock) QFile(folder + QStringLiteral("/lock")).open(QIODevice::WriteOnly);
        return folder;
    };

    make(QStringLiteral("quelv-spoken-Free01"), true);
    make(QStringLiteral("quelv-spoken-NoLock"), false);
    // The lock is taken by a process that is then killed, and the kernel frees a flock lock when
    // its holder dies, so this folder counts as left behind by an ended process.
    const std::unique_ptr<QProcess> killed =
        hold_lock(make(QStringLiteral("quelv-spoken-Dead01"), true));
    ASSERT_NE(killed, nullptr);
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(10000));
    const std::unique_ptr<QProcess> alive =
        hold_lock(make(QStringLiteral("quelv-spoken-Live01"), true));
    ASSERT_NE(alive, nullptr);

    make(QStringLiteral(".quelv-spoken-Stage1"), true);
    make(QStringLiteral("quelv-spokenFree02"), true);
    make(QStringLiteral("other-folder"), true);
    parent.write(QStringLiteral("quelv-spoken-AFile1"), "not a folder");
    elsewhere.write(QStringLiteral("lock"), QByteArray());
    QFile::link(elsewhere.path(), parent.file(QStringLiteral("quelv-spoken-Link01")));
    std::optional<QString> another_users;
    // Giving files to another owner needs root, so the case of another user's folder is only built
    // then.
    if (::geteuid() == 0) {
        another_users = make(QStringLiteral("quelv-spoken-Other1"), true);
        for (const QString& path : {*another_users, *another_users + QStringLiteral("/lock"),
                                    *another_users + QStringLiteral("/1.wav")})
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
    }

    {
        SpeechSoundFolder folder(parent.path());
        ASSERT_TRUE(folder.valid());
        // These are kept: a name with a leading dot, one without the dash, an unrelated name, a
        // plain file, a symbolic link to a folder with a lock file, the folder of the live process
        // and the new object's own folder. The free, lockless and killed-holder folders are gone.
        QStringList expected{
            QStringLiteral(".quelv-spoken-Stage1"), QStringLiteral("other-folder"),
            QStringLiteral("quelv-spoken-AFile1"),  QStringLiteral("quelv-spoken-Link01"),
            QStringLiteral("quelv-spoken-Live01"),  QStringLiteral("quelv-spokenFree02"),
            QFileInfo(folder.path()).fileName()};
        if (another_users) expected << QStringLiteral("quelv-spoken-Other1");
        expected.sort();
        EXPECT_EQ(entries(parent.path()), expected);
        EXPECT_EQ(entries(parent.file(QStringLiteral("quelv-spoken-Live01"))),
                  (QStringList{"1.wav", "lock"}));
        // The link is not followed: the folder it points to keeps its lock file.
        EXPECT_EQ(entries(elsewhere.path()), QStringList{"lock"});
    }

    // Once its process has ended, the last one goes too.
    alive->kill();
    ASSERT_TRUE(alive->waitForFinished(10000));
    // A new object sweeps again, and this time no process holds the lock.
    SpeechSoundFolder again(parent.path());
    EXPECT_FALSE(QFileInfo::exists(parent.file(QStringLiteral("quelv-spoken-Live01"))));
}
