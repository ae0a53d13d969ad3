/*
 * Reruns the current Google Test case inside a new PID namespace by starting this test binary
 * again under unshare, with a filter naming only that test, and collects its exit code and merged
 * output. A probe run of true under the same options first checks that namespaces may be made.
 * Inside the namespace the copy is process 1, which is how the two runs tell themselves apart.
 */
#include "support/private_pid_namespace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

namespace {

// The copy inside ends before CTest's own time limit for the whole test.
constexpr int copy_limit_ms = 100000;

// --kill-child: the copy inside goes when the unshare process goes.
const QStringList namespace_options{QStringLiteral("--pid"), QStringLiteral("--fork"),
                                    QStringLiteral("--mount-proc"), QStringLiteral("--kill-child")};

bool namespaces_permitted(const QString& unshare) {
    QProcess probe;
    // A refusal shows up here as a non-zero exit of true, before the real copy is started.
    probe.start(unshare, namespace_options + QStringList{QStringLiteral("true")});
    return probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit &&
           probe.exitCode() == 0;
}

}  // namespace

bool in_private_pid_namespace() { return ::getpid() == 1; }

std::optional<PrivateRun> run_current_test_in_private_pid_namespace() {
    const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
    if (unshare.isEmpty() || !namespaces_permitted(unshare)) return std::nullopt;

    const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter =
        QStringLiteral("--gtest_filter=%1.%2")
            .arg(QString::fromUtf8(test.test_suite_name()), QString::fromUtf8(test.name()));
    QProcess copy;
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(unshare,
               namespace_options + QStringList{QCoreApplication::applicationFilePath(), filter});
    PrivateRun run;
    // On time-out the copy is killed and exit_code stays -1; a crash also leaves -1, since only a
    // normal exit records the code.
    if (!copy.waitForFinished(copy_limit_ms)) {
        copy.kill();
        copy.waitForFinished();
    } else if (copy.exitStatus() == QProcess::NormalExit) {
        run.exit_code = copy.exitCode();
    }
    run.output = copy.readAll();
    return run;
}
