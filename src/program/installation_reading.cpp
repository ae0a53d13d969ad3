/*
 * Reads everything a load needs from sys.mdb, the bell folder and week.ini into one value, on
 * whichever thread calls it; a busy database leaves everything but the copy count empty.
 */
#include "program/installation_reading.h"

#include "core/bell_list.h"
#include "core/settings.h"
#include "core/skin.h"
#include "platform/text.h"

void read_bell_folder(InstallationReading& reading, const QString& base_dir) {
    reading.bell_names = read_bell_names(base_dir);
    const SystemTables& tables = reading.tables;
    // The listing is built over every row of the timetable that was read with these bell names.
    reading.bell_name_listing =
        bell_name_listing(tables.timetable_times, tables.timetable_bells,
                          tables.timetable_times.size(), reading.bell_names);
}

InstallationReading read_installation(const InstallationPlace& place) {
    InstallationReading reading;
    reading.tables =
        read_system_tables(place.base_dir + QStringLiteral("/sys.mdb"), place.database_password);
    // While sys.mdb is busy, the bell names, the listing and the skin keep their defaults, and the
    // callers try again later.
    if (reading.tables.opening != DatabaseOpening::busy) {
        read_bell_folder(reading, place.base_dir);
        reading.skin = text::to_integer(read_setting(place.base_dir, week_keys::skin));
        reading.skin_sheet = skin_sheet(reading.skin);
    }
    // Last, the nearest to the moment the single-copy guard acts on it.
    reading.copies_running = place.count_processes(program_file_name);
    return reading;
}
