#pragma once

#include <QtGlobal>

// The ports of the five remote-control servers. Port 0 lets the system pick a
// free one, as tests do; the program listens on fixed_remote_ports().
struct RemotePorts {
    quint16 sound = 0;          // 服务器1
    quint16 file = 0;           // 替换文件
    quint16 command = 0;        // 处理
    quint16 speech_text = 0;    // 服务器2
    quint16 speech_repeat = 0;  // 服务器3

    bool operator==(const RemotePorts&) const = default;
};

// The ports that remote clients know.
RemotePorts fixed_remote_ports();
