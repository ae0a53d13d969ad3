#pragma once

#include <QString>

#include <qcorotask.h>

// The "Duration" of a medium that is not playing: a local file is opened in a
// separate, silent mpv just long enough to read its length. "" for an address
// that is no local file, a file that cannot be opened, or one without a length.
// The reading runs on a worker and takes at most a short bounded time (the
// file's header is all that is read); the answer comes back on the caller's thread.
QCoro::Task<QString> probe_media_duration(QString address);
