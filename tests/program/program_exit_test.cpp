/*
 * Tests how the program ends: first that releasing the global state empties it and stops the
 * speech engine only once, then that the real binary ends with code 0 on SIGTERM. The first test
 * counts stop calls through a speech engine that records nothing else. The second test starts the
 * binary offscreen in an empty temporary folder. It waits until the process has its own SIGTERM
 * handler and only then sends the signal.
 */
#include "core/program_state.h"
#include "support/private_pid_namespace.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// A speech engine whose only effect is to count stop() calls into an int owned by the test.
class CountingSpeech final : public SpeechEngine {
public:
    explicit CountingSpeech(int& stops) : stops_(stops) {}
    void speak(const QString&) override {}
    void speak_repeatedly(const QString&, int, std::function<void()>) override {}
    void speak_to_file(const QString&, const QString&, std::function<void(SpeechFile)>) override {}
    void stop() override { ++stops_; }
    void reset() override {}

private:
    // Held by reference, so the counter must outlive the engine.
    int& stops_;
};

// True once the process has installed its own handler for SIGTERM.
bool catches_sigterm(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    const auto match = QRegularExpression(QStringLiteral("SigCgt:\\s*([0-9a-f]+)"))
                           .match(QString::fromLatin1(status.readAll()));
    // SigCgt is a hexadecimal mask in which bit n-1 marks signal n as caught, so SIGTERM's bit is
    // SIGTERM - 1.
    return match.hasMatch() && (match.captured(1).toULongLong(nullptr, 16) & (1ull << (SIGTERM - 1)));
}

}  // namespace

TEST(ProgramExit, ReleaseEmptiesTheStateAndFindsNothingTheSecondTime) {
    int stops = 0;
    auto state = create_globals(std::make_unique<CountingSpeech>(stops));
    state->timetable_times.append("08:00:00");
    state->timetable_days.resize(7, 1);
    release_globals(*state);
    // The second release must find nothing to stop, which keeps stops at 1.
    release_globals(*state);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(state->speech_engine, nullptr);
    EXPECT_TRUE(state->timetable_times.empty());
    EXPECT_EQ(state->timetable_days.outer_size(), 0);
}

// A copy of the program running elsewhere on the machine would turn this one away.
TEST(ProgramExit, TerminationSignalEndsTheProgramWithCodeZero) {
    RUN_IN_PRIVATE_PID_NAMESPACE();
    QTemporaryDir base;
    QProcess program;
    program.setWorkingDirectory(base.path());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    // The install file is named inside the empty temporary folder.
    environment.insert("QUELV_INSTALL_INI", base.filePath("install.ini"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUELV_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(5000));
    // Polls up to 500 times at 10 ms, about 5 s, because a SIGTERM sent before the handler exists
    // would kill the process abnormally.
    for (int i = 0; i < 500 && !catches_sigterm(program.processId()); ++i) QThread::msleep(10);
    ASSERT_TRUE(catches_sigterm(program.processId()));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}
