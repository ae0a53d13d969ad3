#pragma once

#include <QByteArray>

#include <qcorotask.h>

class QTcpSocket;
class RemoteControl;

// The data event of the command server 处理: one chunk from `client`. A chunk
// of an unconfirmed connection longer than a password message drops the
// connection unread. A password check is answered first; every other effect is for confirmed
// connections only: at most one numbered command, then the name lookup (the
// alarm, a bell, the forecast after the bell "天气预报"). Replies go to `client`.
// While the check runs, the client's later messages wait unread behind it.
QCoro::Task<> remote_message_received(RemoteControl& remote, QTcpSocket& client, QByteArray chunk);
