#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;
class Scheduler;

// Fetches the body of an HTTP address without blocking. `done` gets the body,
// or no bytes when the request fails, is answered with an error status, or is
// not complete within limit_ms. It runs once on the GUI thread, unless
// `context` is destroyed first.
void http_get(const QString& address, int limit_ms, Scheduler& scheduler, QObject* context,
              std::function<void(const QByteArray& body)> done);
