/*
 * A signal handler writes one byte into a socket pair. A QSocketNotifier on the other end reads
 * that byte in the event loop and calls on_terminate_, so the callback runs outside signal
 * context. The pair is shared by all instances.
 */
#include "platform/termination_signal.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace {
// Index 0 is the read end and index 1 the write end, created once per process.
int signal_pipe[2] = {-1, -1};

extern "C" void write_signal_byte(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
}
}  // namespace

TerminationSignal::TerminationSignal(std::function<void()> on_terminate, QObject* parent)
    : QObject(parent), on_terminate_(std::move(on_terminate)) {
    // A later instance reuses the existing pair. If socketpair fails, no handler is installed and
    // the signals keep their default action.
    if (signal_pipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signal_pipe) != 0) return;
    notifier_ = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        // Each activation reads one byte, so the callback runs once per signal delivered.
        [[maybe_unused]] const ssize_t read_count = ::read(signal_pipe[0], &byte, 1);
        if (on_terminate_) on_terminate_();
    });
    struct sigaction action {};
    action.sa_handler = write_signal_byte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

TerminationSignal::~TerminationSignal() {
    signal(SIGTERM, SIG_DFL);
    signal(SIGINT, SIG_DFL);
}
