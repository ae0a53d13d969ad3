#include "platform/espeak_synthesizer.h"

#include "platform/deferred_libraries.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

#include <espeak-ng/espeak_ng.h>
#include <espeak-ng/speak_lib.h>

#include <mutex>

namespace {

// "cmn" reads every character through its pinyin spelled by English rules
// ("今" becomes "jin one"); the pinyin voice reads the same spelling as Mandarin.
constexpr char mandarin_voice[] = "cmn-latn-pinyin";

struct Collector {
    const EspeakSynthesizer::Sink* sink;
    bool aborted = false;
};

// The library's one engine and whose samples it is producing. It is started once
// and kept to the end of the process: espeak-ng 1.51 hangs in its terminate call
// after a second initialisation.
struct SharedEngine {
    std::mutex mutex;
    bool started = false;
    int sample_rate = 0;
    Collector* collector = nullptr;
};

SharedEngine& shared_engine() {
    static SharedEngine engine;
    return engine;
}

int collect_samples(short* wav, int count, espeak_EVENT*) {
    Collector* collector = shared_engine().collector;
    if (!collector) return 0;
    const std::span<const std::int16_t> samples(wav, wav && count > 0 ? count : 0);
    if (!(*collector->sink)(samples)) {
        collector->aborted = true;
        return 1;
    }
    return 0;
}

bool initialise_with_path(const char* path) {
    espeak_ng_InitializePath(path);
    espeak_ng_ERROR_CONTEXT context = nullptr;
    const espeak_ng_STATUS status = espeak_ng_Initialize(&context);
    if (status != ENS_OK) {
        char message[512] = {};
        espeak_ng_GetStatusCodeMessage(status, message, sizeof message);
        qWarning("espeak-ng: %s", message);
        espeak_ng_ClearErrorContext(&context);
        return false;
    }
    return true;
}

QByteArray data_path_beside_library() {
    const QByteArray folder = deferred_libraries::speech_library_folder();
    return folder.isEmpty() ? folder : folder + "/espeak-ng-data";
}

// The data folder the library was built for, else the one installed beside it
// (Debian puts espeak-ng-data next to libespeak-ng.so).
int start_engine() {
    if (!initialise_with_path(nullptr)) {
        const QByteArray beside = data_path_beside_library();
        if (beside.isEmpty() || !initialise_with_path(beside.constData())) return 0;
    }
    if (espeak_ng_InitializeOutput(ENOUTPUT_MODE_SYNCHRONOUS, 0, nullptr) != ENS_OK ||
        espeak_ng_SetVoiceByName(mandarin_voice) != ENS_OK) {
        qWarning("espeak-ng: the Mandarin voice %s could not be loaded", mandarin_voice);
        return 0;
    }
    espeak_SetSynthCallback(collect_samples);
    return espeak_ng_GetSampleRate();
}

}  // namespace

EspeakSynthesizer::EspeakSynthesizer() {
    SharedEngine& engine = shared_engine();
    std::lock_guard lock(engine.mutex);
    if (!engine.started) {
        engine.sample_rate = start_engine();
        engine.started = true;
    }
    sample_rate_ = engine.sample_rate;
}

bool EspeakSynthesizer::synthesize(const QString& text, const Sink& sink) {
    if (!ready()) return false;
    const QByteArray utf8 = text.toUtf8();
    SharedEngine& engine = shared_engine();
    std::lock_guard lock(engine.mutex);
    Collector collector{&sink};
    engine.collector = &collector;
    const espeak_ng_STATUS status =
        espeak_ng_Synthesize(utf8.constData(), static_cast<size_t>(utf8.size()) + 1, 0,
                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    engine.collector = nullptr;
    return status == ENS_OK && !collector.aborted;
}

QString EspeakSynthesizer::phonemes(const QString& text) {
    if (!ready()) return {};
    const QByteArray utf8 = text.toUtf8();
    std::lock_guard lock(shared_engine().mutex);
    QStringList clauses;
    const void* position = utf8.constData();
    while (position) {
        const char* clause = espeak_TextToPhonemes(&position, espeakCHARS_UTF8, espeakPHONEMES_IPA);
        if (clause) clauses << QString::fromUtf8(clause);
    }
    return clauses.join(u'\n');
}
