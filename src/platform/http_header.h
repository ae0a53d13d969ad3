#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class QObject;
class Scheduler;

// Time allowed to each stage of a request, in milliseconds; each stage has its
// own limit, counted from its own start.
struct HttpLimits {
    int resolve_ms;  // the host name's addresses
    int connect_ms;  // the connection's being accepted
    int send_ms;     // the request's being handed over whole
    int receive_ms;  // from the end of sending to the end of the answer's header
};

// The most bytes an answer's header may take: far beyond any real one, so an
// answer that never ends its header cannot grow without bound.
inline constexpr qsizetype http_header_limit = 64 * 1024;

// GETs `address` (http only) without blocking and yields the value of the
// answer's header `name` as soon as the answer's header has arrived, whatever
// its status; the body is not read, and a redirection is not followed. Yields
// no bytes when the request fails, a stage outlasts its limit, the header grows
// beyond http_header_limit, or the header is missing. With `context` destroyed
// before the answer the coroutine is never resumed.
QCoro::Task<QByteArray> http_response_header(QString address, QByteArray name, HttpLimits limits,
                                             Scheduler& scheduler, QObject* context);
