#pragma once

#include <QtGlobal>

#include <string>

// Plain blocking sockets for the floods of the benchmarks: many connections
// from many source addresses of 127.0.0.0/8, at a pace Qt's sockets cannot keep.

// 127.<block>.x.y with x.y from the low 16 bits of `n`, in host order.
quint32 loopback_address(quint32 block, quint32 n);

// A connection from `from` to 127.0.0.1:`port` with `timeout_ms` on the connect
// and on every send and receive; -1 when it cannot be made.
int connect_from(quint32 from, quint16 port, int timeout_ms = 2000);

// The same without waiting: the connect is under way (or made) when it returns.
int connect_at_once_from(quint32 from, quint16 port);

// Closes with a reset, so that no TIME_WAIT is left behind.
void reset(int fd);

bool send_all(int fd, const char* data, size_t size);

// What comes before `size` bytes are in, the peer closes, or the receive time-out.
std::string receive(int fd, size_t size);

// Whether the peer has closed the connection; reads what is there without waiting.
bool closed_by_peer(int fd);

// The resident memory of this process.
double rss_mb();
