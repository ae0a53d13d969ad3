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

TEST(ProcessList, CountsExactNamesOnly) {
    TempDir dir;
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    EXPECT_EQ(count_processes_named(self), 1);

    NamedProcess first(dir, QStringLiteral("quelv-probe"));
    NamedProcess upper(dir, QStringLiteral("QUELV-PROBE"));
    NamedProcess longer(dir, QStringLiteral("quelv-probe2"));
    EXPECT_EQ(count_processes_named(QStringLiteral("quelv-probe")), 1);
    TempDir other_dir;
    NamedProcess second(other_dir, QStringLiteral("quelv-probe"));
    EXPECT_EQ(count_processes_named(QStringLiteral("quelv-probe")), 2);
}
