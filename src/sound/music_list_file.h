#pragma once

#include <QStringList>

class MainWindow;

// The current music list file, base_dir + "/" + music_list_file: GB18030 text,
// lines ending in CR LF; line 1 is the 7-byte index line "%.5d" CR LF, then one
// media path per line.

// The most paths a list holds: the index line must stay 7 bytes wide.
inline constexpr int music_list_limit = 99999;

// Only a plain file name ending in ".emp" (any letter case) names a music list:
// no name from week.ini or a task reaches a file outside base_dir, or another
// file of the installation.
bool is_music_list_name(const QString& name);

// Reads the file into music_list and track_index. A missing or unreadable file,
// or a name that is no music list's, gives an empty list with index 1. An empty
// file gets its index line. A first line of five characters is the index line,
// its numeric value the index; where it is not five bytes and CR LF, or its value
// is negative, the file is rewritten with a proper index line in its place. A
// file whose first line is no index line is given one in front, its lines kept as
// paths. The bytes of the paths are never changed.
void load_music_list(MainWindow& window);

// Rewrites the index line of the existing file in place (the first 7 bytes only).
// Writes nothing when the file is missing, is no music list, or does not begin
// with an index line of five bytes and CR LF.
void write_index_line(MainWindow& window);

// Writes the whole file anew, through a temporary file so that a failed write
// loses nothing: the index line of `index`, then every path of music_list.
void write_music_list(MainWindow& window, int index);

// Appends one line per path to the end of the existing file; a missing file is
// not created. When the lines cannot all be written, the file is cut back to
// its length before.
void append_to_music_list(MainWindow& window, const QStringList& paths);
