#pragma once

#include <QByteArray>
#include <QtGlobal>

class RemoteControl;

// A chunk of the command server 处理 from a confirmed connection (a password
// message once answered "yes" too), carried out on the GUI thread: at most one
// numbered command, then the name lookup (the alarm, a bell, the forecast after
// the bell "天气预报"). Replies go to `connection`.
void remote_message_received(RemoteControl& remote, quint64 connection, const QByteArray& chunk);
