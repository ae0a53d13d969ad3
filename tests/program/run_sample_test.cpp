// The program itself, started in a copy of the sample installation.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTcpServer>
#include <QThread>
#include <csignal>
#include <sys/resource.h>
#include <memory>

#include "support/private_pid_namespace.h"
#include "support/relay_board.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

namespace {

// A TCP port on 127.0.0.1 that nobody listens on.
quint16 closed_port() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// True once the process has installed its own handler for SIGTERM.
bool catches_sigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    const auto match =
        QRegularExpression("SigCgt:\\s*([0-9a-f]+)").match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() &&
           (match.captured(1).toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1)));
}

void copy_tree(const QString& from, const QString& to) {
    QDirIterator files(from, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + u'/' + QDir(from).relativeFilePath(source);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(source, target);
    }
}

// A fresh copy of data/sample with its database made by the project's tool, the
// relay on a pseudo-terminal and every network host on a closed local port.
class SampleInstallation {
public:
    SampleInstallation() {
        copy_tree(QStringLiteral(QUELV_SOURCE_DIR "/data/sample"), dir.path());
        QFile::link(line.slave_path(), dir.file("tty0"));

        QSettings install(install_ini(), QSettings::IniFormat);
        const QString password = install.value("install/database_password").toString();
        const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed_port());
        install.setValue("install/serial_device_pattern", dir.file("tty%1"));
        install.setValue("install/weather_host", nowhere);
        install.setValue("install/weather_probe_host", nowhere);
        install.setValue("install/time_page_host", nowhere);
        install.sync();

        QFile::remove(dir.file("sys.mdb"));
        QProcess tool;
        tool.start(QStringLiteral(QUELV_MAKE_SYS_MDB), {dir.file("sys.mdb"), dir.file("sys.sql")});
        tool.waitForStarted();
        tool.write((password + u'\n').toUtf8());
        tool.closeWriteChannel();
        tool.waitForFinished();
        made_database = tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0 &&
                        QFile::exists(dir.file("sys.mdb"));
    }

    QString install_ini() const { return dir.file("install.ini"); }

    std::unique_ptr<QProcess> start() const {
        auto program = std::make_unique<QProcess>();
        program->setWorkingDirectory(dir.path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("QUELV_INSTALL_INI", install_ini());
        program->setProcessEnvironment(environment);
        program->start(QStringLiteral(QUELV_BINARY), {});
        return program;
    }

    TempDir dir;
    // The sample's codes: on 42, off 41, query 43; replies 42 and 41.
    RelayBoard line{{"\x42", "\x41", "\x43", "\x42", "\x41"}};
    bool made_database = false;
};

}  // namespace

// The second copy must meet only the first one, not a copy that runs elsewhere
// on the machine.
TEST(RunSample, RunsUntilTerminatedAndTurnsAwayASecondCopy) {
    RUN_IN_PRIVATE_PID_NAMESPACE();
    SampleInstallation sample;
    ASSERT_FALSE(sample.line.slave_path().isEmpty());
    ASSERT_TRUE(sample.made_database);

    const auto first = sample.start();
    ASSERT_TRUE(first->waitForStarted(5000));
    // The state query "43" goes out twice, the second time as the initialisation's
    // last step: start-up is complete.
    EXPECT_TRUE(wait_for([&] { return sample.line.received.size() >= 2; }, 20000));
    EXPECT_EQ(sample.line.received, "CC") << first->readAllStandardError().toStdString();
    EXPECT_FALSE(first->waitForFinished(1500));
    ASSERT_EQ(first->state(), QProcess::Running);

    const auto second = sample.start();
    ASSERT_TRUE(second->waitForStarted(5000));
    ASSERT_TRUE(second->waitForFinished(20000));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    EXPECT_EQ(first->state(), QProcess::Running);

    ASSERT_TRUE(catches_sigterm(first->processId()));
    ::kill(static_cast<pid_t>(first->processId()), SIGTERM);
    ASSERT_TRUE(first->waitForFinished(20000));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0);
}

// The soft and hard limits on open files of a running process.
std::pair<QString, QString> descriptor_limits(qint64 pid) {
    QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!limits.open(QIODevice::ReadOnly)) return {};
    const auto match = QRegularExpression(QStringLiteral("Max open files\\s+(\\S+)\\s+(\\S+)"))
                           .match(QString::fromLatin1(limits.readAll()));
    return {match.captured(1), match.captured(2)};
}

// Client connections must not run the program out of descriptors for its files.
TEST(RunSample, RaisesItsDescriptorLimitAsFarAsItMay) {
    RUN_IN_PRIVATE_PID_NAMESPACE();
    rlimit limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &limit), 0);
    if (limit.rlim_max <= 256) GTEST_SKIP() << "the hard limit leaves nothing to raise";
    // This copy of the test runs alone in its namespace; the program inherits the limit.
    limit.rlim_cur = 256;
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &limit), 0);
    SampleInstallation sample;
    ASSERT_TRUE(sample.made_database);

    const auto program = sample.start();
    ASSERT_TRUE(program->waitForStarted(5000));
    EXPECT_TRUE(wait_for([&] { return sample.line.received.size() >= 2; }, 20000));
    const auto [soft, hard] = descriptor_limits(program->processId());
    EXPECT_EQ(hard, QString::number(limit.rlim_max));
    EXPECT_EQ(soft, hard);

    ::kill(static_cast<pid_t>(program->processId()), SIGTERM);
    EXPECT_TRUE(program->waitForFinished(20000));
}
