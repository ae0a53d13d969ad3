#pragma once

#include "core/database_loading.h"

#include <QString>
#include <QStringList>

#include <functional>

// Where a load reads from: values of its own, so that the reading can run on a
// worker thread while the GUI thread goes on.
struct InstallationPlace {
    QString base_dir;
    QString database_password;
    std::function<int(const QString& program_file_name)> count_processes;
};

// What the initialisation takes from files and the process list beyond week.ini
// and the music lists, read and made ready in one go. At a reload this is the
// slow part, and it runs beside the GUI thread.
struct InstallationReading {
    SystemTables tables;
    // Copies of the program running, this one included.
    int copies_running = 0;
    QStringList bell_names;
    // Built from the bell names and the timetable read with them.
    QString bell_name_listing;
    // week.ini's skin as it was read, and its style sheet.
    int skin = 0;
    QString skin_sheet;
};

// Reads sys.mdb without waiting for a lock, and counts the copies running; while
// sys.mdb is busy, nothing else. Safe on any thread.
InstallationReading read_installation(const InstallationPlace& place);

// The bell names of the installation in `base_dir`, and the listing built from
// them and the timetable of `reading`.
void read_bell_folder(InstallationReading& reading, const QString& base_dir);
