// The current music list read from a file of the input's bytes, as start-up
// reads it (mending its index line where needed), then read again.

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "sound/music_list_file.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

struct Installation {
    Installation() {
        state->base_dir = base.path();
        state->music_list_file = QStringLiteral("list.emp");
    }
    QTemporaryDir base;
    SystemClock clock;
    QtScheduler scheduler;
    std::unique_ptr<ProgramState> state = create_globals(nullptr);
    PlatformServices services{clock, scheduler};
    MainWindow window{*state, services};
};

Installation* installation = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
    installation = new Installation;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ProgramState& state = *installation->state;
    QFile file(installation->base.filePath(state.music_list_file));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    load_music_list(installation->window);
    const TextArray first = state.music_list;
    const int index = state.track_index;
    // A list once mended reads the same again.
    load_music_list(installation->window);
    if (state.music_list.items() != first.items() || state.track_index != index) __builtin_trap();
    return 0;
}
