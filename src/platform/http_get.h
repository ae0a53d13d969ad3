#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QObject;
class Scheduler;

// Fetches the body of an HTTP address without blocking. `done` gets the body,
// or no bytes when the request fails, is answered with an error status, is not
// complete within limit_ms, or is larger than max_bytes: the download is broken
// off as soon as its announced length or what has arrived is larger. It runs
// once on the GUI thread, unless `context` is destroyed first.
void http_get(const QString& address, int limit_ms, qint64 max_bytes, Scheduler& scheduler,
              QObject* context, std::function<void(const QByteArray& body)> done);
