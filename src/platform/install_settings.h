#pragma once

#include <QString>

// Settings of the installation that are not keys of week.ini: install.ini beside
// the program (UTF-8, section [install]), or the file named by QUELV_INSTALL_INI.
struct InstallSettings {
    QString file;               // where the settings were looked for
    QString database_password;  // no built-in value
    QString weather_host = QStringLiteral("i.tianqi.com");
    // Tested before each weather fetch; "name:port" tests a TCP connect to that port.
    QString weather_probe_host = QStringLiteral("i.tianqi.com");
    QString time_page_host = QStringLiteral("www.baidu.com");
    QString shop_page_address = QStringLiteral("https://quelv.example.org/shop");
    QString documents_page_address = QStringLiteral("https://quelv.example.org/documents");
    QString voice_library_page_address = QStringLiteral("https://quelv.example.org/voices");
    // %1 stands for the port number minus one: port 1 is /dev/ttyS0.
    QString serial_device_pattern = QStringLiteral("/dev/ttyS%1");
    int speech_repeat_limit = 10;

    // Where the file is looked for: QUELV_INSTALL_INI, else beside the program.
    static QString default_path();
    // A missing file or key keeps the compiled-in default.
    static InstallSettings load(const QString& path);
};
