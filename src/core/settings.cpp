/*
 * Reads and writes single keys of section week in week.ini under the base directory, taking each
 * key's name and default from its SettingKey.
 */
#include "core/settings.h"

#include "platform/ini_file.h"

namespace {
const QString section = QStringLiteral("week");
}

QString settings_path(const QString& base_dir) { return base_dir + QStringLiteral("/week.ini"); }

QString read_setting(const QString& base_dir, const SettingKey& key) {
    const auto value = ini_file::read(settings_path(base_dir), section, QString::fromUtf16(key.name));
    // A key present with an empty value wins over the default; only a missing key or file falls
    // back.
    if (value) return *value;
    return key.default_value ? QString::fromUtf16(key.default_value) : QString();
}

void write_setting(const QString& base_dir, const SettingKey& key, const QString& value) {
    ini_file::write(settings_path(base_dir), section, QString::fromUtf16(key.name), value);
}
