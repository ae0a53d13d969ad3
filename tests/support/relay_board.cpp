/*
 * Emulates a relay board on the master end of a raw pseudo-terminal: a socket notifier reads what
 * the program writes to the slave, matches frames, and writes replies back one byte per event-loop
 * turn. unplug closes the master so the board vanishes, while the slave stays open until
 * destruction.
 */
#include "support/relay_board.h"

#include <fcntl.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <QTimer>

RelayBoard::RelayBoard(Frames frames) : frames_(std::move(frames)) {
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    // If openpty fails, slave_path stays empty and no notifier is made.
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) return;
    slave_path_ = QString::fromLocal8Bit(name);
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { read(); });
}

RelayBoard::~RelayBoard() {
    unplug();
    // Held open all along, so the master never sees a hang-up while the port is closed.
    if (slave_ >= 0) ::close(slave_);
}

void RelayBoard::unplug() {
    delete notifier_;
    notifier_ = nullptr;
    if (master_ >= 0) ::close(master_);
    master_ = -1;
}

void RelayBoard::read() {
    char chunk[256];
    const ssize_t n = ::read(master_, chunk, sizeof chunk);
    for (ssize_t i = 0; i < n; ++i) {
        received.append(chunk[i]);
        frame_.append(chunk[i]);
        // Matching on the tail lets stray bytes before a frame pass; unmatched bytes keep
        // collecting in frame_ until some frame ends.
        if (frame_.endsWith(frames_.on))
            on = true;
        else if (frame_.endsWith(frames_.off))
            on = false;
        else if (frame_.endsWith(frames_.query))
            answer(on ? frames_.on_reply : frames_.off_reply);
        else
            continue;
        frame_.clear();
    }
}

void RelayBoard::answer(QByteArray reply) {
    if (reply.isEmpty() || master_ < 0) return;
    if (::write(master_, reply.constData(), 1) == 1) ++replies;
    // The rest of the reply goes on later event-loop turns, so the reader sees it split up; after
    // unplug, master_ is -1 and the remaining bytes are dropped.
    QTimer::singleShot(0, this, [this, rest = reply.mid(1)] { answer(rest); });
}
