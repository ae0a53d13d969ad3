#include "platform/host_lookup.h"

#include <QHostInfo>
#include <QPointer>

#include "platform/work_beside.h"

namespace {

// Waits for the resolver: never on the GUI thread. The address goes as text, a
// copy that shares nothing with the resolver's own results, which Qt keeps in a
// cache of its own.
QString preferred_address(const QString& name) {
    const QList<QHostAddress> addresses = QHostInfo::fromName(name).addresses();
    for (const QHostAddress& address : addresses)
        if (address.protocol() == QAbstractSocket::IPv4Protocol) return address.toString();
    return addresses.isEmpty() ? QString() : addresses.first().toString();
}

}  // namespace

void look_up_host(const QString& name, QObject* context,
                  std::function<void(const QHostAddress& address)> done) {
    WorkBeside<QString>::start(
        [name] { return preferred_address(name); },
        [context = QPointer<QObject>(context), done = std::move(done)](const QString& address) {
            if (context) done(address.isEmpty() ? QHostAddress() : QHostAddress(address));
        });
}
