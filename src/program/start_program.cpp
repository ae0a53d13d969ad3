#include "program/start_program.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "net/remote_ports.h"
#include "platform/clock.h"
#include "platform/deferred_libraries.h"
#include "platform/descriptor_limit.h"
#include "platform/espeak_speech_engine.h"
#include "platform/pinyin.h"
#include "platform/qt_translation.h"
#include "platform/power.h"
#include "platform/system_clock.h"
#include "platform/system_serial_port.h"
#include "platform/termination_signal.h"
#include "program/initialisation.h"
#include "program/main_window_wiring.h"
#include "sound/media_player_setup.h"

#include <QApplication>
#include <QTimer>

#include <clocale>
#include <thread>

int start_program(int argc, char** argv) {
    // Client connections must not take the descriptors the bells need for their files.
    raise_descriptor_limit();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    install_chinese_qt_texts(application);
    // QApplication resets the numeric locale; the media library needs "C".
    std::setlocale(LC_NUMERIC, "C");
    // ICU takes a good while to build its pinyin tables: built beside the start,
    // they are ready when the initialisation spells the weather city. Not before
    // the locale is set: ICU reads it, and setting it meanwhile is a data race.
    std::jthread pinyin_tables(pinyin::prepare);

    std::unique_ptr<ProgramState> state = create_globals(make_speech_engine());
    SystemClock clock;
    QtScheduler scheduler;
    PlatformServices services{clock, scheduler,
                              InstallSettings::load(InstallSettings::default_path())};
    services.power = std::make_unique<SystemPower>();
    services.clock_setter = std::make_unique<SystemClockSetter>();
    TerminationSignal termination([&services] { services.program_exit.end(0); });

    int exit_code = 0;
    {
        MainWindow window(*state, services);
        MpvMediaPlayer& player = install_media_player(window);
        window.set_port(std::make_unique<SystemSerialPort>(services.install.serial_device_pattern));
        MainWindowWiring wiring(window, fixed_remote_ports());
        main_window_created(window, wiring.weather);
        if (!services.program_exit.ending()) {
            window.show();
            // The media and speech libraries load beside the event loop once the
            // window is up: loading them at the start held it back, and loading
            // them during the start made the window's own plug-ins wait for them.
            // The player's core starts beside it too, not at the first bell.
            std::jthread libraries;
            QTimer::singleShot(0, &window, [&libraries, &player] {
                libraries = std::jthread(deferred_libraries::open_all);
                player.start_core_beside();
            });
            exit_code = application.exec();
        } else {
            exit_code = services.program_exit.exit_code();
        }
        release_globals(*state);
    }
    return exit_code;
}
