#pragma once

#include <QByteArray>
#include <optional>

// A test that starts the real program meets the machine's whole process list in
// the program's single-instance guard. Such a test runs itself once more inside a
// PID namespace of its own, with its own /proc, where only the processes it
// starts are listed.

// True in the first process of a PID namespace: the copy of the test that runs inside.
bool in_private_pid_namespace();

struct PrivateRun {
    int exit_code = -1;  // -1: the copy crashed or did not end in time
    QByteArray output;
};

// Runs the current test in a new PID namespace (unshare --pid --fork --mount-proc)
// and waits for it to end. Nothing where no such namespace can be made: unshare
// is missing, or the user may not make namespaces (it needs root).
std::optional<PrivateRun> run_current_test_in_private_pid_namespace();

// The first line of such a test: outside the namespace the test runs its copy
// inside and takes that copy's result, or reports itself skipped.
#define RUN_IN_PRIVATE_PID_NAMESPACE()                                                             \
    if (!in_private_pid_namespace()) {                                                             \
        const std::optional<PrivateRun> private_run = run_current_test_in_private_pid_namespace(); \
        if (!private_run) GTEST_SKIP() << "needs a PID namespace of its own (unshare, as root)";   \
        EXPECT_EQ(private_run->exit_code, 0) << private_run->output.toStdString();                 \
        return;                                                                                    \
    }
