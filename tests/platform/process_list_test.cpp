#include "platform/process_list.h"
#include "support/temp_dir.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Starts a copy of /bin/sleep under the given file name.
struct NamedProcess {
    NamedProcess(const TempDir& dir, const QString& name) {
        const QString path = dir.file(name);
        QFile::copy(QStringLiteral("/bin/sleep"), path);
        process.start(path, {QStringLiteral("30")});
        process.waitForStarted();
    }
    ~NamedProcess() {
        process.kill();
        process.waitForFinished();
    }
    QProcess process;
};

}  // namespace

// The names carry this process's id, so that a copy of the test running at the
// same time elsewhere on the machine counts none of them.
TEST(ProcessList, CountsExactNamesOnly) {
    TempDir dir;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_GE(count_processes_named(self), 1);

    const QString name = QStringLiteral("quelv-probe-%1").arg(QCoreApplication::applicationPid());
    EXPECT_EQ(count_processes_named(name), 0);
    NamedProcess first(dir, name);
    NamedProcess upper(dir, name.toUpper());
    NamedProcess longer(dir, name + u'0');
    EXPECT_EQ(count_processes_named(name), 1);
    TempDir other_dir;
    NamedProcess second(other_dir, name);
    EXPECT_EQ(count_processes_named(name), 2);
}
