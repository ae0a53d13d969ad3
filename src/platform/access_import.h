#pragma once

#include <QString>

// A real timetable converts in well under a second; 5,000 rows take 4 s in an
// instrumented build and more on a busy machine. A converter caught in a damaged
// file holds the start no longer than this.
inline constexpr int access_import_time_limit_ms = 60000;

// The converter program, convert_sys_mdb, beside this program.
QString default_access_converter();

// Converts an Access (Jet) database file at `path`, in place, into this system's
// database file, opening with `password`: `converter` (convert_sys_mdb) does the
// reading and writing in a child process of its own. The original is kept beside
// it as "<path>.access" (".access.2", ".access.3" … when that name is taken). A
// refusal, a crash or a time-out of the converter leaves `path` as it was.
bool import_access_database(const QString& converter, const QString& path, const QString& password,
                            int time_limit_ms = access_import_time_limit_ms);

// Removes what an import or a database build killed while it ran left beside
// `path`: its temporary (see temporary_file_template) and that file's "-journal".
// Only while no other copy of the program can be writing there.
void remove_import_leftovers(const QString& path);
