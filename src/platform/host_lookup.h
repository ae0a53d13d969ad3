#pragma once

#include <QHostAddress>
#include <QString>
#include <functional>

class QObject;

// Looks a host name up on a worker, as the lookup may wait for the network, and
// hands its preferred address to `done` on the calling thread: IPv4 first (the
// one most networks route, and the one a ping reaches), a null address when the
// name has none. `done` is dropped when `context` is destroyed first. The answer
// comes back through a Mailbox, so a thread checker sees its hand-over.
void look_up_host(const QString& name, QObject* context,
                  std::function<void(const QHostAddress& address)> done);
