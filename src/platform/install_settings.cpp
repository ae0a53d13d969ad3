/*
 * Finds and reads the installation's settings: default_path picks the file, and load copies each
 * key of its [install] group over the compiled-in default, so a missing file or key leaves that
 * default in place.
 */
#include "platform/install_settings.h"

#include <QCoreApplication>
#include <QSettings>

QString InstallSettings::default_path() {
    const QString from_environment = qEnvironmentVariable("QUELV_INSTALL_INI");
    if (!from_environment.isEmpty()) return from_environment;
    return QCoreApplication::applicationDirPath() + QStringLiteral("/install.ini");
}

InstallSettings InstallSettings::load(const QString& path) {
    InstallSettings settings;
    settings.file = path;
    QSettings file(path, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("install"));
    // Passing the field itself as the fallback lets a missing key keep whatever value the struct
    // already held.
    auto take = [&file](const char* key, QString& field) {
        field = file.value(QLatin1String(key), field).toString();
    };
    take("database_password", settings.database_password);
    take("weather_host", settings.weather_host);
    take("weather_probe_host", settings.weather_probe_host);
    take("time_page_host", settings.time_page_host);
    take("shop_page_address", settings.shop_page_address);
    take("documents_page_address", settings.documents_page_address);
    take("voice_library_page_address", settings.voice_library_page_address);
    take("serial_device_pattern", settings.serial_device_pattern);
    // A value that is not a number reads as 0 here, not as the default.
    settings.speech_repeat_limit =
        file.value(QStringLiteral("speech_repeat_limit"), settings.speech_repeat_limit).toInt();
    return settings;
}
