// The speech window under a recording speech engine: what reaches the engine,
// the buttons' states, loading a text and saving the speech file.
#include "sound/speech_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>
#include <optional>

#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/up_down_arrows.h"
#include "platform/espeak_speech_engine.h"
#include "platform/espeak_synthesizer.h"
#include "platform/mpv_duration_probe.h"
#include "platform/text.h"
#include "sound/weather.h"
#include "sound/weather_session.h"
#include "support/as_another_user.h"
#include "support/recording_speech.h"
#include "support/test_window.h"
#include "support/wait_for.h"

namespace {

// Relative to the test base folder: the saved speech always goes to this name inside the 铃声
// folder.
const QString speech_file = QStringLiteral("铃声/语音.wav");

// One captured message box: warnings are stored with the title "<warning>" so both kinds share one
// list.
struct Message {
    QString title;
    QString text;
    QWidget* parent;
};

class SpeechWindowTest : public ::testing::Test {
protected:
    SpeechWindowTest() {
        // A recording engine replaces the speech engine, so tests compare its call log and trigger
        // its file writes and reports by hand.
        w.state.speech_engine = std::make_unique<RecordingSpeech>();
        // No weather host: a due fetch ends at once, and nothing leaves the machine.
        w.services.install.weather_probe_host.clear();
        w.services.message_boxes.message = [this](QWidget* parent, const QString& title,
                                                  const QString& text) {
            messages.push_back({title, text, parent});
        };
        w.services.message_boxes.warning = [this](QWidget* parent, const QString& text) {
            messages.push_back({QStringLiteral("<warning>"), text, parent});
        };
        // Returns `open_answer`, which stays empty until `load` sets it, so the first click on
        // 载入文本 in a test is a cancel.
        w.services.file_dialogs.open = [this](QWidget*, const FileDialogRequest& request) {
            requests << request;
            return open_answer;
        };
        // Records "program argument" and reports success, so opening a link starts nothing.
        w.services.url_opener.start = [this](const QString& program, const QString& argument) {
            started << program + u' ' + argument;
            return true;
        };
        // The bell folder must exist for a save to succeed; tests that need it missing remove it.
        QDir(w.base.path()).mkdir(QStringLiteral("铃声"));
        // Connects 语音台 to the speech window; `open` depends on this having run.
        wire_speech_window(weather);
    }

    // Valid only while the engine set in the constructor is still in place.
    RecordingSpeech& speech() { return static_cast<RecordingSpeech&>(*w.state.speech_engine); }

    // Clicking 语音台 either creates the window or brings the existing one forward; it is then looked
    // up as a child of the main window.
    SpeechWindow& open() {
        w.window.ui.按钮6->click();
        auto* window = w.window.findChild<SpeechWindow*>();
        EXPECT_NE(window, nullptr);
        return *window;
    }

    // A window with `text` typed in.
    SpeechWindow& open_with(const QString& text) {
        SpeechWindow& window = open();
        window.ui.编辑框1->setPlainText(text);
        // Cleared so each test sees only the engine calls caused after the text is in place.
        speech().calls.clear();
        return window;
    }

    // Lists the captions of the enabled buttons, in a fixed order, so one comparison checks all
    // five states.
    QStringList buttons_enabled(SpeechWindow& window) {
        QStringList out;
        for (QPushButton* button :
             {window.ui.按钮1, window.ui.按钮2, window.ui.按钮5, window.ui.按钮6, window.ui.按钮7})
            if (button->isEnabled()) out << button->text();
        return out;
    }

    // The text loaded from a file holding `bytes`.
    void load(SpeechWindow& window, const QByteArray& bytes) {
        // The file is written first and its path set as the dialog's answer, so clicking 载入文本
        // reads exactly these bytes.
        w.base.write(QStringLiteral("text.txt"), bytes);
        open_answer = w.base.file(QStringLiteral("text.txt"));
        window.ui.按钮1->click();
    }

    TestWindow w;
    WeatherSession weather{w.window};
    std::vector<Message> messages;
    QList<FileDialogRequest> requests;
    QString open_answer;
    QStringList started;
};

// Closed windows are deleted later; sending the posted deferred deletes now makes the next `open`
// build a fresh window.
void delete_closed_windows() { QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

}  // namespace

TEST_F(SpeechWindowTest, EachOpeningStartsFromTheDefinitionAndTheMainWindowStaysUsable) {
    SpeechWindow& window = open();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "请输入要播诵的内容");
    // Non-modal, so the main window keeps taking input while this window is open.
    EXPECT_EQ(window.windowModality(), Qt::NonModal);
    EXPECT_EQ(window.size(), QSize(738, 488));
    EXPECT_EQ(window.ui.编辑框1->toPlainText(), "");
    EXPECT_EQ(window.ui.编辑框2->text(), "1");
    EXPECT_EQ(window.ui.透明标签1->text(), "播诵次数");
    EXPECT_EQ(buttons_enabled(window), (QStringList{"载入文本", "开始播诵", "天气预报"}));

    // 语音台 again brings the same window forward.
    window.ui.编辑框1->setPlainText(QStringLiteral("上课了"));
    EXPECT_EQ(&open(), &window);
    EXPECT_EQ(w.window.findChildren<SpeechWindow*>().size(), 1);

    // Text, count and button states are changed here only to show that none of them survive
    // closing and reopening.
    load(window, text::to_gbk(QStringLiteral("放学了")));
    window.ui.编辑框2->setText(QStringLiteral("3"));
    window.close();
    delete_closed_windows();
    SpeechWindow& again = open();
    EXPECT_EQ(again.ui.编辑框1->toPlainText(), "");
    EXPECT_EQ(again.ui.编辑框2->text(), "1");
    EXPECT_EQ(buttons_enabled(again), (QStringList{"载入文本", "开始播诵", "天气预报"}));
}

// The text is handed over once with its count, whatever the count: the engine
// reads it again after each reading, so no count holds the window up.
TEST_F(SpeechWindowTest, TheCountSaysHowOftenTheTextIsRead) {
    // The count is read as a whole number: "2.9" becomes 2, text, negatives and an empty field
    // become 0 and queue nothing, and "99999999999" is clamped to 2147483647.
    const std::pair<const char*, int> cases[] = {
        {"3", 3},
        {"2.9", 2},
        {"20000000", 20000000},
        {"2147483647", 2147483647},
        {"0", 0},
        {"abc", 0},
        {"-2", 0},
        {"", 0},
        {"99999999999", 2147483647},
    };
    for (const auto& [count, times] : cases) {
        SCOPED_TRACE(count);
        SpeechWindow& window = open_with(QStringLiteral("请到操场集合"));
        window.ui.编辑框2->setText(QString::fromUtf8(count));
        window.ui.按钮2->click();
        // A click always stops the engine first; the text is queued only for a count above zero.
        QStringList expected{"stop"};
        if (times > 0) expected << QStringLiteral("speak×%1:请到操场集合").arg(times);
        EXPECT_EQ(speech().calls, expected);
        // Enabled also when nothing was queued.
        EXPECT_TRUE(window.ui.按钮5->isEnabled());
        window.close();
        delete_closed_windows();
    }
}

TEST_F(SpeechWindowTest, StopStopsTheEngineAndDisablesItself) {
    SpeechWindow& window = open_with(QStringLiteral("请到操场集合"));
    window.ui.按钮2->click();
    speech().calls.clear();
    window.ui.按钮5->click();
    EXPECT_EQ(speech().calls, QStringList{"stop"});
    EXPECT_FALSE(window.ui.按钮5->isEnabled());
}

TEST_F(SpeechWindowTest, ArrowsStepTheCount) {
    struct Case {
        const char* count;
        int step;
        const char* after;
    };
    // Stepping down never goes below 1, and values under 1 ("0", "0.5") do not move either way;
    // "1.5" still steps down to "0.5". Text without a leading number is left alone, while "2x"
    // steps up to "3", so only the leading number is read.
    const Case cases[] = {
        {"1", -1, "1"},    {"1", 1, "2"},     {"3", -1, "2"},     {"0", 1, "0"},
        {"0", -1, "0"},    {"0.5", 1, "0.5"}, {"0.5", -1, "0.5"}, {"1.5", -1, "0.5"},
        {"2.5", 1, "3.5"}, {"abc", 1, "abc"}, {"", 1, ""},        {"2x", 1, "3"},
    };
    SpeechWindow& window = open();
    // The arrows are found by their object name, not through `ui`.
    auto& arrows = *window.findChild<UpDownArrows*>(QStringLiteral("调节器1"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + (c.step > 0 ? " up" : " down"));
        window.ui.编辑框2->setText(QString::fromUtf8(c.count));
        (c.step > 0 ? arrows.up() : arrows.down())->click();
        EXPECT_EQ(window.ui.编辑框2->text(), QString::fromUtf8(c.after));
    }
}

TEST_F(SpeechWindowTest, LoadingATextFile) {
    SpeechWindow& window = open();
    // Cancelled: nothing changes.
    window.ui.编辑框1->setPlainText(QStringLiteral("原来的"));
    window.ui.按钮1->click();
    ASSERT_EQ(requests.size(), 1);
    // Only .txt files, in either letter case, are offered.
    EXPECT_EQ(requests[0].filter, "文本文件 (*.txt *.TXT)");
    EXPECT_EQ(window.ui.编辑框1->toPlainText(), "原来的");

    // An empty file empties the text and leaves the buttons.
    load(window, QByteArray());
    EXPECT_EQ(window.ui.编辑框1->toPlainText(), "");
    // 存档播放 stays off after an empty file.
    EXPECT_FALSE(window.ui.按钮6->isEnabled());

    // GBK up to the first zero byte; 开始播诵 and 存档播放 come on.
    load(window, text::to_gbk(QStringLiteral("同学们好\r\n请安静")) + QByteArray("\0tail", 5));
    EXPECT_EQ(window.ui.编辑框1->toPlainText(), "同学们好\n请安静");
    EXPECT_TRUE(window.ui.按钮2->isEnabled());
    EXPECT_TRUE(window.ui.按钮6->isEnabled());

    // A file that cannot be read gives an empty text; the buttons stay on.
    open_answer = w.base.file(QStringLiteral("missing.txt"));
    window.ui.按钮1->click();
    EXPECT_EQ(window.ui.编辑框1->toPlainText(), "");
    EXPECT_TRUE(window.ui.按钮6->isEnabled());
}

TEST_F(SpeechWindowTest, SavingSaysSavedOnlyOnceAFileThatPlaysIsWritten) {
    SpeechWindow& window = open();
    load(window, text::to_gbk(QStringLiteral("下午两点开会")));
    speech().calls.clear();
    window.ui.按钮6->click();
    // Saving hands the text to the engine as a file job; the recorded file's path shows where it
    // goes.
    EXPECT_EQ(speech().calls, QStringList{"file:下午两点开会"});
    ASSERT_EQ(speech().files.size(), 1);
    EXPECT_EQ(speech().files[0].path, w.base.file(speech_file));
    // Nothing is said before the engine has written the file.
    EXPECT_TRUE(messages.empty());

    // Only now does the recording engine write the pending file and report back.
    speech().write_files();
    // Whether it plays is tried beside the GUI thread: the answer comes later.
    EXPECT_TRUE(messages.empty());
    ASSERT_TRUE(wait_for([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0].title, "保存语音,以便播放");
    EXPECT_EQ(messages[0].text, "保存成功!");
    EXPECT_EQ(messages[0].parent, &window);
    // The saved file is checked with the duration probe: a non-empty answer means it plays.
    EXPECT_FALSE(QCoro::waitFor(probe_media_duration(w.base.file(speech_file))).isEmpty());
}

// The engine reports a text too long for the largest sound file; the window says
// so while it is open, and nothing is shown once it has closed.
TEST_F(SpeechWindowTest, ATextSpokenOnlyInPartIsSaidSo) {
    SpeechWindow& window = open_with(QStringLiteral("请到操场集合"));
    window.ui.按钮2->click();
    // `cut_short` holds the callbacks by which the engine reports a shortened text; calling one
    // stands for that report.
    ASSERT_EQ(speech().cut_short.size(), 1);
    speech().cut_short.takeFirst()();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "<warning>");
    EXPECT_EQ(messages[0].text, "文本太长，只播诵前面的部分！");
    EXPECT_EQ(messages[0].parent, &window);

    messages.clear();
    // A second reading queues a second callback, which is called only after the window has been
    // deleted.
    window.ui.按钮2->click();
    window.close();
    delete_closed_windows();
    ASSERT_EQ(speech().cut_short.size(), 1);
    speech().cut_short.takeFirst()();
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpeechWindowTest, AFileSavedOnlyInPartIsSaidSo) {
    SpeechWindow& window = open();
    load(window, text::to_gbk(QStringLiteral("下午两点开会")));
    // The next written file is reported as holding only its beginning.
    speech().file_outcome = SpeechFile::beginning_only;
    window.ui.按钮6->click();
    speech().write_files();
    ASSERT_TRUE(wait_for([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0].title, "保存语音,以便播放");
    EXPECT_EQ(messages[0].text, "文本太长，只保存了前面的部分！");
    EXPECT_EQ(messages[0].parent, &window);
}

TEST_F(SpeechWindowTest, SavingAnEmptyTextDoesNothing) {
    SpeechWindow& window = open();
    load(window, text::to_gbk(QStringLiteral("下午两点开会")));
    window.ui.编辑框1->clear();
    speech().calls.clear();
    window.ui.按钮6->click();
    // With the text emptied, the engine receives no file job at all.
    EXPECT_TRUE(speech().calls.isEmpty());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpeechWindowTest, AFailedSaveSaysSo) {
    const QString bells = w.base.file(QStringLiteral("铃声"));
    // Owner may read, write and enter; `others_pass` lets other users read and enter only.
    const QFile::Permissions folder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    const QFile::Permissions others_pass = QFile::ReadOther | QFile::ExeOther;
    const struct {
        const char* what;
        std::function<void()> before;
        bool as_another_user;
    } cases[] = {
        // Others may pass through both folders, but nobody may write the bell folder.
        {"read-only bell folder",
         [&] {
             // The base folder stays writable for the owner, while the bell folder loses its
             // owner's write permission.
             QFile::setPermissions(w.base.path(), folder | others_pass);
             QFile::setPermissions(bells, QFile::ReadOwner | QFile::ExeOwner | others_pass);
         },
         true},
        {"no bell folder", [&] { QDir(bells).removeRecursively(); }, false},
        {"a file that does not play", [&] { speech().file_bytes = QByteArray("RIFF", 4); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(w.base.path()).mkdir(QStringLiteral("铃声"));
        messages.clear();
        // Reset on each pass so the bytes set by the last case do not carry over to a later one.
        speech().file_bytes = QByteArray();
        SpeechWindow& window = open();
        load(window, text::to_gbk(QStringLiteral("下午两点开会")));
        c.before();
        window.ui.按钮6->click();
        {
            // Only the read-only case writes as another user; the scope ends this before
            // permissions are restored.
            std::optional<AsAnotherUser> other;
            if (c.as_another_user) other.emplace();
            speech().write_files();
        }
        // Restored on every pass so the next case and the cleanup of the base folder can write
        // again.
        QFile::setPermissions(w.base.path(), folder);
        QFile::setPermissions(bells, folder);
        ASSERT_TRUE(wait_for([&] { return messages.size() == 1; }));
        EXPECT_EQ(messages[0].title, "保存语音,以便播放");
        EXPECT_EQ(messages[0].text, "对不起，语音没有保存成功！");
        window.close();
        delete_closed_windows();
    }
}

TEST_F(SpeechWindowTest, ASaveReportedAfterTheWindowClosedIsShownOverTheMainWindow) {
    // A QPointer turns null when the window is deleted, which the assert below relies on.
    QPointer<SpeechWindow> window = &open();
    load(*window, text::to_gbk(QStringLiteral("下午两点开会")));
    window->ui.按钮6->click();
    window->close();
    delete_closed_windows();
    ASSERT_TRUE(window.isNull());
    speech().write_files();
    ASSERT_TRUE(wait_for([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0].text, "保存成功!");
    // With the speech window gone, the report is parented to the main window.
    EXPECT_EQ(messages[0].parent, &w.window);
}

TEST_F(SpeechWindowTest, ForecastButtonStopsAndAnnouncesTheForecast) {
    SpeechWindow& window = open();
    // No forecast line: nothing is spoken, yet 播放停止 comes on.
    window.ui.按钮7->click();
    EXPECT_EQ(speech().calls, QStringList{"stop"});
    EXPECT_TRUE(window.ui.按钮5->isEnabled());

    // A line fetched today is announced.
    speech().calls.clear();
    set_forecast_line(w.window, QStringLiteral("北京  今天：晴"));
    // The fetch date is set to today in the "yy-MM-dd" form, so the stored line counts as current.
    w.state.weather_fetch_date = w.clock.now().date().toString(QStringLiteral("yy-MM-dd"));
    window.ui.按钮7->click();
    ASSERT_EQ(speech().calls.size(), 2);
    EXPECT_EQ(speech().calls[0], "stop");
    // The spoken text starts with "下面 " and carries the forecast line unchanged.
    EXPECT_TRUE(speech().calls[1].startsWith("speak:下面 ")) << speech().calls[1].toStdString();
    EXPECT_TRUE(speech().calls[1].contains("北京  今天：晴"));
}

TEST_F(SpeechWindowTest, TheLinkOpensTheVoiceLibraryPageOnALeftPress) {
    // The address has a space and a query string, to show it is passed on as given.
    w.services.install.voice_library_page_address =
        QStringLiteral("https://example.org/a b?x=1&y=2");
    SpeechWindow& window = open();
    QLabel& link = *window.ui.透明标签2;
    EXPECT_EQ(link.text(), "语音库下载");
    // The right press comes first and must start nothing; only the left press opens the page.
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), link.mapToGlobal(QPointF(5, 5)),
                          button, button, Qt::NoModifier);
        QApplication::sendEvent(&link, &press);
    }
    EXPECT_EQ(started, QStringList{"xdg-open https://example.org/a b?x=1&y=2"});
}

TEST_F(SpeechWindowTest, ClosingStopsAllSpeechAndLeavesTheEngineReady) {
    SpeechWindow& window = open_with(QStringLiteral("请到操场集合"));
    window.ui.按钮2->click();
    speech().calls.clear();
    window.close();
    // Closing stops speech and then resets the engine.
    EXPECT_EQ(speech().calls, (QStringList{"stop", "reset"}));
}

// The real engine on a silent sound output: the saved file plays, closing the
// window silences a long text, and the engine speaks the next text to its end.
TEST(SpeechWindowOnEspeak, SavesAFileThatPlaysAndSpeaksAgainAfterClosing) {
    // Skipped where the synthesizer or its Mandarin voice cannot be used.
    if (!EspeakSynthesizer().ready()) GTEST_SKIP() << "espeak-ng or its Mandarin voice is missing";
    TestWindow w;
    // Sound goes to a null output with small buffers, so nothing is heard and playback ends
    // quickly.
    auto owned = std::make_unique<EspeakSpeechEngine>(SoundClipPlayer::Options{
        {"ao", "null"}, {"audio-buffer", "0.02"}, {"ao-null-buffer", "0.02"}});
    EspeakSpeechEngine& engine = *owned;
    w.state.speech_engine = std::move(owned);
    QStringList speaking;
    QStringList spoken;
    QObject receiver;
    QObject::connect(&engine, &EspeakSpeechEngine::speaking, &receiver,
                     [&](const QString& text) { speaking << text; });
    QObject::connect(&engine, &EspeakSpeechEngine::spoken, &receiver,
                     [&](const QString& text) { spoken << text; });
    QStringList messages;
    w.services.message_boxes.message = [&](QWidget*, const QString&, const QString& text) {
        messages << text;
    };
    QDir(w.base.path()).mkdir(QStringLiteral("铃声"));
    WeatherSession weather(w.window);
    wire_speech_window(weather);

    w.window.ui.按钮6->click();
    auto* window = w.window.findChild<SpeechWindow*>();
    ASSERT_NE(window, nullptr);
    const QString announcement = QStringLiteral("同学们请注意，下午两点在操场集合。");
    window->ui.编辑框1->setPlainText(announcement);
    // Typing text in code does not enable 存档播放 (loading a file does), so the button is enabled
    // here by hand.
    window->ui.按钮6->setEnabled(true);
    window->ui.按钮6->click();
    // Waits up to 30 seconds for the real engine to finish the file.
    ASSERT_TRUE(wait_for([&] { return !messages.isEmpty(); }, 30000));
    EXPECT_EQ(messages, QStringList{"保存成功!"});
    // The probed duration of the saved file must exceed one second.
    EXPECT_GT(text::to_decimal(QCoro::waitFor(probe_media_duration(w.base.file(speech_file)))), 1.0);

    // Some twenty seconds of speech, still sounding when the window closes.
    const QString long_text = announcement.repeated(8);
    window->ui.编辑框1->setPlainText(long_text);
    window->ui.按钮2->click();
    // Waits until the engine reports it has started the long text, so closing happens mid-speech.
    ASSERT_TRUE(wait_for([&] { return speaking.contains(long_text); }, 30000));
    window->close();
    engine.speak(QStringLiteral("放学了"));
    ASSERT_TRUE(wait_for([&] { return spoken.contains(QStringLiteral("放学了")); }, 30000));
    // Only the new text was reported as finished, so closing cut the long text off before its end.
    EXPECT_EQ(spoken, QStringList{"放学了"});
}

// The real engine with the largest count: the click returns at once, the text is
// read again and again, and 播放停止, like closing the window, ends it there.
TEST(SpeechWindowOnEspeak, AnyCountIsReadUntilStopped) {
    if (!EspeakSynthesizer().ready()) GTEST_SKIP() << "espeak-ng or its Mandarin voice is missing";
    TestWindow w;
    auto owned = std::make_unique<EspeakSpeechEngine>(
        SoundClipPlayer::Options{{"ao", "null"}, {"ao-null-untimed", "yes"}});
    EspeakSpeechEngine& engine = *owned;
    w.state.speech_engine = std::move(owned);
    QStringList spoken;
    QObject receiver;
    QObject::connect(&engine, &EspeakSpeechEngine::spoken, &receiver,
                     [&](const QString& text) { spoken << text; });
    WeatherSession weather(w.window);
    wire_speech_window(weather);

    for (const bool by_closing : {false, true}) {
        SCOPED_TRACE(by_closing ? "closing the window" : "播放停止");
        spoken.clear();
        w.window.ui.按钮6->click();
        auto* window = w.window.findChild<SpeechWindow*>();
        ASSERT_NE(window, nullptr);
        window->ui.编辑框1->setPlainText(QStringLiteral("请安静"));
        window->ui.编辑框2->setText(QStringLiteral("2147483647"));
        window->ui.按钮2->click();
        // At least three finished readings show the text is repeated and the click did not block.
        ASSERT_TRUE(wait_for([&] { return spoken.size() >= 3; }, 30000));

        if (by_closing) {
            window->close();
            delete_closed_windows();
        } else {
            window->ui.按钮5->click();
        }
        engine.speak(QStringLiteral("放学了"));
        ASSERT_TRUE(wait_for([&] { return spoken.contains(QStringLiteral("放学了")); }, 30000));
        // Every finished text but the one "放学了" is the repeated text, and the engine still speaks
        // after stopping.
        EXPECT_EQ(spoken.count(QStringLiteral("请安静")) + 1, spoken.size());
        // In the stop case the window is still open and is closed here so the next pass starts
        // fresh.
        if (!by_closing) {
            window->close();
            delete_closed_windows();
        }
    }
}

// The real engine with a small largest sound file: a long loaded text is saved and
// spoken up to that size, and the window says so each time.
TEST(SpeechWindowOnEspeak, ALongTextIsSavedAndSpokenUpToTheLargestFile) {
    if (!EspeakSynthesizer().ready()) GTEST_SKIP() << "espeak-ng or its Mandarin voice is missing";
    // The largest speech file, in bytes, handed to the engine together with the base folder.
    constexpr std::int64_t limit = 1'000'000;
    TestWindow w;
    auto owned = std::make_unique<EspeakSpeechEngine>(
        SoundClipPlayer::Options{
            {"ao", "null"}, {"audio-buffer", "0.02"}, {"ao-null-buffer", "0.02"}},
        SpeechFileLimits{w.base.path(), limit});
    EspeakSpeechEngine& engine = *owned;
    w.state.speech_engine = std::move(owned);
    QStringList speaking;
    QObject receiver;
    QObject::connect(&engine, &EspeakSpeechEngine::speaking, &receiver,
                     [&](const QString& text) { speaking << text; });
    QStringList messages;
    w.services.message_boxes.message = [&](QWidget*, const QString&, const QString& text) {
        messages << text;
    };
    w.services.message_boxes.warning = [&](QWidget*, const QString& text) { messages << text; };
    // 100 KB of GBK: far more than the file holds.
    const QString long_text = QStringLiteral("同学们请注意，下午两点在操场集合。").repeated(3000);
    w.base.write(QStringLiteral("通知.txt"), text::to_gbk(long_text));
    w.services.file_dialogs.open = [&](QWidget*, const FileDialogRequest&) {
        return w.base.file(QStringLiteral("通知.txt"));
    };
    QDir(w.base.path()).mkdir(QStringLiteral("铃声"));
    WeatherSession weather(w.window);
    wire_speech_window(weather);
    w.window.ui.按钮6->click();
    auto* window = w.window.findChild<SpeechWindow*>();
    ASSERT_NE(window, nullptr);
    window->ui.按钮1->click();
    // The whole text must load; otherwise the truncation checks below would prove nothing.
    ASSERT_EQ(window->ui.编辑框1->toPlainText(), long_text);

    window->ui.按钮6->click();
    ASSERT_TRUE(wait_for([&] { return !messages.isEmpty(); }, 30000));
    // Only the partial-save message appears, not "保存成功!".
    EXPECT_EQ(messages, QStringList{"文本太长，只保存了前面的部分！"});
    const QFileInfo saved(w.base.file(speech_file));
    EXPECT_LE(saved.size(), limit);
    // The file fills the limit to within 10%, so the cut happens near the limit and not far before
    // it.
    EXPECT_GT(saved.size(), limit * 9 / 10);
    // Duration from size: a 44-byte header, then 2 bytes per sample at 22050 per second; for
    // example 999,044 bytes gives 999,000 / 44,100, about 22.65 seconds.
    EXPECT_NEAR(text::to_decimal(QCoro::waitFor(probe_media_duration(saved.filePath()))),
                double(saved.size() - 44) / (2 * 22050), 0.1);

    messages.clear();
    window->ui.按钮2->click();
    ASSERT_TRUE(wait_for([&] { return !messages.isEmpty(); }, 30000));
    // Speaking the same text gives its own warning, separate from the earlier save warning.
    EXPECT_EQ(messages, QStringList{"文本太长，只播诵前面的部分！"});
    ASSERT_TRUE(wait_for([&] { return speaking.contains(long_text); }, 30000));
    window->close();
}
