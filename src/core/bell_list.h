#pragma once

#include <QString>
#include <QStringList>

class TextArray;
struct ProgramState;

// The program's own file name, counted by the single-instance guard.
inline const QString program_file_name = QStringLiteral("quelv");

// music_list_names: the *.emp files of base_dir; "x.emp" gives "x", any other
// name (such as "x.y.emp") is kept whole.
void load_music_list_catalogue(ProgramState& state);
// The file of a music list, relative to base_dir, as it is on disk: `file_name`
// ("x.emp") itself, or when there is none the file whose name differs from it
// only in the letter case of its ".emp" (lists copied from Windows). Any other
// name is given back unchanged.
QString music_list_file_on_disk(const QString& base_dir, const QString& file_name);
// The file of the catalogue's list `name`: music_list_file_on_disk of name + ".emp".
QString music_list_file_name(const QString& base_dir, const QString& name);

// bell_names: the *.mp3 files of the bell folder, each cut before its first ".",
// then the four special words; and bell_name_listing built from them, after a
// listing of the timetable rows.
void load_bell_names(ProgramState& state);
// What load_bell_names puts in bell_names, for the installation in `base_dir`;
// safe on any thread.
QStringList read_bell_names(const QString& base_dir);

// The bell file <base_dir>/铃声/<name>.mp3; when there is none, the file of that
// name whose extension differs only in letter case (bells copied from Windows).
// The name itself is matched exactly. A name holding "/", "\" or ".." names no
// file: "" (nothing is played, as for a missing bell).
QString bell_file_path(const QString& base_dir, const QString& name);
// The speech file <base_dir>/铃声/语音.wav: saved by the speech window, rung as "语音朗读".
QString speech_file_path(const QString& base_dir);
void compose_bell_name_listing(ProgramState& state);
// What compose_bell_name_listing makes of rows 1..rows and these bell names;
// safe on any thread.
QString bell_name_listing(const TextArray& times, const TextArray& bells, int rows,
                          const QStringList& bell_names);
