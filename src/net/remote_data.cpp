/*
 * Carries out the data servers' requests on the GUI thread, each reading the main window's state.
 * A sound chunk plays only while the amplifier is held on. An upload replaces 铃声.xls and reloads.
 * The speech pair first stores a text and later speaks it a given number of times.
 */
#include "net/remote_data.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "net/remote_control.h"
#include "platform/atomic_file.h"
#include "platform/text.h"

#include <algorithm>

void remote_sound_received(RemoteControl& remote, const QByteArray& chunk) {
    if (remote.window().state().amp_held_on == 1) remote.sound.play(chunk);
}

void remote_file_received(RemoteControl& remote, const QByteArray& file) {
    MainWindow& window = remote.window();
    write_file_atomically(window.state().base_dir + QStringLiteral("/铃声.xls"), file);
    window.reload();
}

void remote_speech_text_received(RemoteControl& remote, const QByteArray& chunk) {
    remote.window().state().remote_speech_text = text::from_gbk(chunk);
}

void remote_speech_repeat_received(RemoteControl& remote, const QByteArray& chunk) {
    MainWindow& window = remote.window();
    ProgramState& state = window.state();
    if (!state.speech_engine) return;
    // With a chunk reading "10" and a limit of 3, the text is handed over to be spoken 3 times.
    const int times = std::min(text::to_number(text::from_gbk(chunk)),
                               window.services().install.speech_repeat_limit);
    state.speech_engine->speak_repeatedly(state.remote_speech_text, times);
}
