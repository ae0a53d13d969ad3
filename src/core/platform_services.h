#pragma once

#include <memory>

#include "core/program_exit.h"
#include "platform/access_import.h"
#include "platform/clock.h"
#include "platform/dialogs.h"
#include "platform/file_dialogs.h"
#include "platform/install_settings.h"
#include "platform/message_boxes.h"
#include "platform/process_list.h"
#include "platform/url_opener.h"

#include <QSystemTrayIcon>

#include <functional>
#include "platform/power.h"
#include "platform/system_clock.h"

// What the program takes from its surroundings, injected so tests can replace
// the clock and the delays, the process list and the desktop's tray.
struct PlatformServices {
    PlatformServices(Clock& clock_in, Scheduler& scheduler_in, InstallSettings install_in = {})
        : clock(clock_in), scheduler(scheduler_in), install(std::move(install_in)) {}

    Clock& clock;
    Scheduler& scheduler;
    // The delays of the remote-control servers' thread; null: `scheduler`,
    // which then must work from any thread (as QtScheduler does).
    Scheduler* network_scheduler = nullptr;
    InstallSettings install;
    QString access_converter = default_access_converter();
    ProgramExit program_exit;
    MessageBoxes message_boxes;
    Dialogs dialogs;
    // How many running processes have this program file name.
    std::function<int(const QString& program_file_name)> count_processes = count_processes_named;
    // Whether the desktop shows tray icons; without a tray a closed window is minimised.
    std::function<bool()> tray_available = QSystemTrayIcon::isSystemTrayAvailable;
    FileDialogs file_dialogs;
    // Web pages opened in the desktop's browser.
    UrlOpener url_opener;
    // The machine's power and clock: the real ones in the program. Left empty,
    // a request does nothing, so a test never switches off or sets the machine.
    std::unique_ptr<Power> power;
    std::unique_ptr<ClockSetter> clock_setter;
};
