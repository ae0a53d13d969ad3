#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

class Scheduler;

// Time allowed to each stage of a request, in milliseconds.
struct HttpLimits {
    int resolve_ms;
    int connect_ms;
    int send_ms;
    int receive_ms;  // from the end of sending to the answer's header
};

// GETs `address` without blocking and yields the value of the answer's header
// `name` as soon as the answer's header has arrived, whatever its status; the
// body is not waited for, and a redirection is not followed. Yields no bytes
// when the request fails, no answer comes within the limits, or the header is
// missing.
QCoro::Task<QByteArray> http_response_header(QString address, QByteArray name, HttpLimits limits,
                                             Scheduler& scheduler);
