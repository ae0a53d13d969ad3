// Every key of week.ini read from a file of the input's bytes.

#include "core/settings.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

// The keys read back for each input, so one run tries every listed key against the same file.
const SettingKey keys[] = {
    week_keys::listfile,   week_keys::baud_rate,    week_keys::port,          week_keys::on_code,
    week_keys::off_code,   week_keys::query_code,   week_keys::on_reply,      week_keys::off_reply,
    week_keys::skin,       week_keys::title,        week_keys::password,      week_keys::random,
    week_keys::amp_lead,   week_keys::broadcast,    week_keys::station_index, week_keys::weather_city,
    week_keys::city_homophone, week_keys::timetable_state};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once for the whole run and reused: each input truncates the same settings file rather
    // than making a new directory.
    static QTemporaryDir base;
    QFile file(settings_path(base.path()));
    // An input whose file cannot be written is skipped, so no key is read from an earlier input's
    // file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    for (const SettingKey& key : keys) read_setting(base.path(), key);
    return 0;
}
