#pragma once

#include <memory>

#include "core/program_exit.h"
#include "platform/clock.h"
#include "platform/install_settings.h"
#include "platform/message_boxes.h"
#include "platform/power.h"
#include "platform/system_clock.h"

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
    // The machine's power and clock: the real ones in the program. Left empty,
    // a request does nothing, so a test never switches off or sets the machine.
    std::unique_ptr<Power> power;
    std::unique_ptr<ClockSetter> clock_setter;
};
