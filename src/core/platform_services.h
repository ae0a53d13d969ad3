#pragma once

#include "core/program_exit.h"
#include "platform/clock.h"
#include "platform/file_dialogs.h"
#include "platform/install_settings.h"
#include "platform/message_boxes.h"

// What the program takes from its surroundings, injected so tests can replace
// the clock and the delays.
struct PlatformServices {
    PlatformServices(Clock& clock_in, Scheduler& scheduler_in, InstallSettings install_in = {})
        : clock(clock_in), scheduler(scheduler_in), install(std::move(install_in)) {}

    Clock& clock;
    Scheduler& scheduler;
    InstallSettings install;
    ProgramExit program_exit;
    MessageBoxes message_boxes;
    FileDialogs file_dialogs;
};
