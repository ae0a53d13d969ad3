#pragma once

#include <QString>

// How many running processes have exactly this program file name (letter case
// counts). The name comes from the process's executable, or, where that cannot
// be read, from the first word of its command line.
int count_processes_named(const QString& program_file_name);
