/*
 * Runs a speech window that speaks typed or loaded text, saves it to a speech file and announces
 * the forecast, all through the program state's speech engine. Saving is reported later: the
 * engine's callback starts tell_whether_saved, which probes the file for a duration before showing
 * a message. Callbacks hold QPointers, so a closed speech window or main window only drops their
 * messages. Closing the window stops and resets the engine.
 */
#include "sound/speech_window.h"

#include <QCloseEvent>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "platform/dialogs.h"
#include "platform/mpv_duration_probe.h"
#include "platform/text.h"
#include "sound/speech_count.h"
#include "sound/weather.h"
#include "sound/weather_session.h"

namespace {

const QString save_title = QStringLiteral("保存语音,以便播放");
// The sound file reached its largest size: the rest of the text is not read.
const QString spoken_in_part = QStringLiteral("文本太长，只播诵前面的部分！");
const QString saved_in_part = QStringLiteral("文本太长，只保存了前面的部分！");

// Written and playable: the player must be able to ring it as "语音朗读".
QCoro::Task<bool> plays(QString path) {
    // A duration above zero is taken as proof that the saved file plays.
    const QString duration = co_await probe_media_duration(std::move(path));
    co_return text::to_decimal(duration) > 0;
}

// Says whether the speech file was saved, once the file has been tried; by then
// this window, or the main window, may be gone.
QCoro::Task<> tell_whether_saved(QPointer<QWidget> window, QPointer<MainWindow> main,
                                 QString path, SpeechFile written) {
    bool saved = false;
    // A file never written is not probed and counts as not saved.
    if (written != SpeechFile::not_written) saved = co_await plays(path);
    // With the main window gone there is no message service left to show anything.
    if (!main) co_return;
    const QString told = !saved ? QStringLiteral("对不起，语音没有保存成功！")
                         : written == SpeechFile::beginning_only ? saved_in_part
                                                                 : QStringLiteral("保存成功!");
    // Once the speech window is closed, the message falls back to the main window as parent.
    main->services().message_boxes.message(window ? window.data() : main.data(), save_title,
                                           told);
}

}  // namespace

// Qt::Window makes it a separate top-level window even though the main window owns it.
SpeechWindow::SpeechWindow(WeatherSession& weather)
    : QWidget(&weather.window(), Qt::Window), main_(weather.window()), weather_(weather) {
    setAttribute(Qt::WA_DeleteOnClose);
    ui.setupUi(this);
    setFixedSize(size());
    // Clicks on 透明标签2 reach eventFilter, which opens the voice library page.
    ui.透明标签2->installEventFilter(this);

    connect(ui.按钮1, &QPushButton::clicked, this, &SpeechWindow::load_speech_text);
    connect(ui.按钮2, &QPushButton::clicked, this, &SpeechWindow::speak_typed_text);
    connect(ui.按钮5, &QPushButton::clicked, this, [this] {
        stop_speech();
        // 按钮5 stays disabled until speech is started again.
        ui.按钮5->setEnabled(false);
    });
    connect(ui.按钮6, &QPushButton::clicked, this, &SpeechWindow::save_speech_file);
    // Through the weather session: once it is gone, the button reaches nothing.
    connect(ui.按钮7, &QPushButton::clicked, &weather_, [this] { speak_forecast(); });
    // The arrows rewrite the count text through speech_count::stepped.
    connect(ui.调节器1, &UpDownArrows::stepped, this, [this](int step) {
        ui.编辑框2->setText(speech_count::stepped(ui.编辑框2->text(), step));
    });
}

void SpeechWindow::stop_speech() {
    // With no engine nothing is stopped, and nothing fails.
    if (SpeechEngine* engine = main_.state().speech_engine.get()) engine->stop();
}

void SpeechWindow::load_speech_text() {
    const FileDialogRequest request{QString(), file_dialog_filter(QStringLiteral("文本文件|*.txt")),
                                    QString(), QString()};
    const QString path = main_.services().file_dialogs.open(this, request);
    if (path.isEmpty()) return;
    QFile file(path);
    const QString loaded =
        file.open(QIODevice::ReadOnly) ? text::from_gbk(file.readAll()) : QString();
    ui.编辑框1->setPlainText(loaded);
    if (loaded.isEmpty()) return;
    ui.按钮2->setEnabled(true);
    ui.按钮6->setEnabled(true);
}

void SpeechWindow::speak_typed_text() {
    stop_speech();
    // A count of 0 or less speaks nothing, though 按钮5 is still enabled below.
    const int repeats = text::to_number(ui.编辑框2->text());
    const QString spoken = ui.编辑框1->toPlainText();
    SpeechEngine* engine = main_.state().speech_engine.get();
    if (engine && repeats > 0) {
        // The warning for text cut short is dropped if the window has closed by then.
        engine->speak_repeatedly(spoken, repeats, [window = QPointer<SpeechWindow>(this)] {
            if (window) window->main_.services().message_boxes.warning(window, spoken_in_part);
        });
    }
    ui.按钮5->setEnabled(true);
}

void SpeechWindow::save_speech_file() {
    const QString spoken = ui.编辑框1->toPlainText();
    SpeechEngine* engine = main_.state().speech_engine.get();
    // Empty text or no engine returns silently, with no message.
    if (spoken.isEmpty() || !engine) return;
    const QString path = speech_file_path(main_.state().base_dir);
    // The callback copies both guards and the path, so tell_whether_saved still works after this
    // window is gone.
    engine->speak_to_file(spoken, path,
                          [window = QPointer<QWidget>(this), main = QPointer<MainWindow>(&main_),
                           path](SpeechFile written) { tell_whether_saved(window, main, path, written); });
}

void SpeechWindow::speak_forecast() {
    stop_speech();
    ui.按钮5->setEnabled(true);
    speak_weather(weather_);
}

void SpeechWindow::closeEvent(QCloseEvent* event) {
    stop_speech();
    // The reset follows the stop, readying the engine for the next text.
    if (SpeechEngine* engine = main_.state().speech_engine.get()) engine->reset();
    event->accept();
}

bool SpeechWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui.透明标签2 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        main_.services().url_opener.open_url(main_.services().install.voice_library_page_address);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void wire_speech_window(WeatherSession& weather) {
    MainWindow& main = weather.window();
    QObject::connect(main.ui.按钮6, &QPushButton::clicked, &weather,
                     [&weather, open = QPointer<SpeechWindow>()]() mutable {
                         if (!open) {
                             open = new SpeechWindow(weather);
                             open->show();
                         }
                         open->raise();
                         open->activateWindow();
                     });
}
