#pragma once

#include "app/program_exit.h"
#include "platform/clock.h"
#include "platform/install_settings.h"
#include "platform/message_boxes.h"

// What the program takes from its surroundings, injected so tests can replace
// the clock and the delays.
struct PlatformServices {
    Clock& clock;
    Scheduler& scheduler;
    InstallSettings install;
    ProgramExit program_exit;
    MessageBoxes message_boxes;
};
