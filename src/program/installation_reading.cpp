#include "program/installation_reading.h"

#include "core/bell_list.h"
#include "core/settings.h"
#include "core/skin.h"
#include "platform/text.h"

InstallationReading read_installation(const InstallationPlace& place) {
    InstallationReading reading;
    reading.tables =
        read_system_tables(place.base_dir + QStringLiteral("/sys.mdb"), place.database_password);
    reading.copies_running = place.count_processes(program_file_name);
    if (reading.tables.opening == DatabaseOpening::busy) return reading;
    reading.bell_names = read_bell_names(place.base_dir);
    reading.bell_name_listing =
        bell_name_listing(reading.tables.timetable_times, reading.tables.timetable_bells,
                          reading.tables.timetable_times.size(), reading.bell_names);
    reading.skin = text::to_integer(read_setting(place.base_dir, week_keys::skin));
    reading.skin_sheet = skin_sheet(reading.skin);
    return reading;
}
