/*
 * Sets up the application, the global state and the platform services, then shows the main window
 * and runs the event loop. If building the window has already asked the program to end, the window
 * is never shown and that exit code is returned instead.
 */
#include "app/start_program.h"

#include "app/main_window.h"
#include "app/platform_services.h"
#include "app/program_state.h"
#include "platform/clock.h"
#include "platform/termination_signal.h"

#include <QApplication>

#include <clocale>

int start_program(int argc, char** argv) {
    QApplication application(argc, argv);
    // Closing the last window leaves the event loop running.
    QApplication::setQuitOnLastWindowClosed(false);
    // QApplication resets the numeric locale; the media library needs "C".
    std::setlocale(LC_NUMERIC, "C");

    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    SystemClock clock;
    QtScheduler scheduler;
    PlatformServices services{clock, scheduler,
                              InstallSettings::load(InstallSettings::default_path()), {}, {}};
    // A termination signal ends the program through program_exit with code 0.
    TerminationSignal termination([&services] { services.program_exit.end(0); });

    int exit_code = 0;
    {
        MainWindow window(*state, services);
        if (!services.program_exit.ending()) {
            window.show();
            exit_code = application.exec();
        } else {
            exit_code = services.program_exit.exit_code();
        }
        // Released while the window still exists, before it is destroyed.
        release_globals(*state);
    }
    return exit_code;
}
