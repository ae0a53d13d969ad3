#pragma once

#include <QByteArray>

class RemoteControl;

// The data servers' handlers, one call per chunk from a confirmed host (per
// whole upload for 替换文件, see RemoteUploads).

// 服务器1: while amp_held_on is 1, the chunk plays once as a sound held in
// memory, if it is a whole WAV file; otherwise nothing happens.
void remote_sound_received(RemoteControl& remote, const QByteArray& chunk);
// 替换文件: an upload becomes the whole file 铃声.xls of base_dir, replaced in
// one step, and the system reloads (also when the file could not be written).
void remote_file_received(RemoteControl& remote, const QByteArray& file);
// 服务器2: the chunk's text becomes remote_speech_text; nothing is spoken.
void remote_speech_text_received(RemoteControl& remote, const QByteArray& chunk);
// 服务器3: remote_speech_text is handed to the speech engine as many times as
// the chunk's number says, at most speech_repeat_limit times.
void remote_speech_repeat_received(RemoteControl& remote, const QByteArray& chunk);
