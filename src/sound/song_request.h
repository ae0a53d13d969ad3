#pragma once

#include "platform/file_dialogs.h"

#include <qcorotask.h>

class PlaybackSession;

// The two open-file dialogs of a song request: 通用对话框3 of the menu "点歌"
// offers music first; 通用对话框1 of a right click on 当前歌曲 offers film
// first, with more film types.
extern const FileDialogRequest song_dialog_menu;
extern const FileDialogRequest song_dialog_label;

// "点歌": the file chosen in `dialog` plays as a single item; its length is read
// 300 ms after the start. A dialog closed without a file changes nothing. The
// task ends after that wait.
QCoro::Task<> request_song(PlaybackSession& playback, FileDialogRequest dialog);
