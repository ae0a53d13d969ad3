/*
 * Tests the transport controls. They cover the four button looks, stop, resume and pause, the time
 * text, seeking with the position bar, the volume, mute and video-area controls, the player's
 * context menu, and the start-then-wait sequence of start_medium and after_start. The Transport
 * fixture gives the window a scripted player and advances time only through w.scheduler, so the
 * 300 ms wait after a start is stepped by hand. RealTransport keeps the simulated scheduler but
 * uses the real player with test options.
 */
#include "sound/transport.h"
#include "platform/clock.h"
#include "platform/video_panel.h"
#include "sound/media_player_setup.h"
#include "sound/playback_session.h"
#include "sound/transport_looks.h"
#include "sound/transport_wiring.h"
#include "support/media_files.h"
#include "support/mpv_test_options.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/temp_dir.h"
#include "support/wait_for.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A speech engine that only counts stop() calls, so a test can check that stopping playback stops
// speech exactly once.
class CountingSpeech final : public SpeechEngine {
public:
    int stops = 0;
    void speak(const QString&) override {}
    void speak_repeatedly(const QString&, int, std::function<void()>) override {}
    void speak_to_file(const QString&, const QString&, std::function<void(SpeechFile)>) override {}
    void stop() override { ++stops; }
    void reset() override {}
};

class Transport : public ::testing::Test {
protected:
    Transport() {
        // The window takes ownership of the scripted player; the raw pointer is kept so the tests
        // can read its records.
        auto owned = std::make_unique<ScriptedMediaPlayer>();
        player = owned.get();
        w.window.set_player(std::move(owned));
    }

    MainWindow& window() { return w.window; }
    Ui::MainWindow& ui() { return w.window.ui; }

    TestWindow w;
    ScriptedMediaPlayer* player;
    PlaybackSession playback{w.window};
};

// The six buttons in the order of the look table.
QList<QWidget*> buttons(Ui::MainWindow& ui) {
    // The order matches the letters of the enabled and shown strings in the look test.
    return {ui.开电台, ui.选台, ui.播放按钮, ui.暂停按钮, ui.上一首按钮, ui.下一首按钮};
}

TEST_F(Transport, EachLookSetsTheButtonsOfItsRow) {
    // 'E'/'D': enabled or disabled; 'S'/'H': shown or hidden; '-': visibility left as it was.
    struct Case {
        const char* name;
        void (*look)(MainWindow&);
        const char* enabled;
        const char* shown;
    };
    const Case cases[] = {
        {"stopped", stop_all_playback, "EDEDDD", "S-SH--"},
        {"single", show_single_playing, "EDEEDD", "--HS--"},
        {"radio", show_radio_playing, "DEDDDD", "--HS--"},
        {"music", show_music_playing, "EDEEEE", "--HS--"},
    };
    for (const Case& c : cases) {
        for (const bool shown_before : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (shown_before ? " from shown" : " from hidden"));
            for (QWidget* button : buttons(ui())) {
                // Each button starts with visibility and enabled state opposite, and both starting
                // states are run. This way every letter is seen to change or, for '-', to keep the
                // state it had.
                button->setVisible(shown_before);
                button->setEnabled(!shown_before);
            }
            c.look(window());
            const QList<QWidget*> six = buttons(ui());
            for (int i = 0; i < 6; ++i) {
                SCOPED_TRACE(six[i]->objectName().toStdString());
                EXPECT_EQ(six[i]->isEnabled(), c.enabled[i] == 'E');
                const bool expected_shown = c.shown[i] == '-' ? shown_before : c.shown[i] == 'S';
                EXPECT_EQ(!six[i]->isHidden(), expected_shown);
            }
        }
    }
}

TEST_F(Transport, StopAllPlaybackRunsEveryStepEvenWhenNothingPlays) {
    auto speech = std::make_unique<CountingSpeech>();
    CountingSpeech* spoken = speech.get();
    w.state.speech_engine = std::move(speech);
    w.state.playback_kind = PlaybackKind::music;
    set_media_length(window(), 245);
    ui().多功能条1->setValue(30);
    window().时钟3->start(100);
    ui().画板2->setText(QStringLiteral("00:30/4:05"));

    stop_all_playback(window());

    // Nothing is playing, yet stop and close still reach the player and speech is stopped once.
    // The bar value returns to 0 while its maximum, the length and the kind are kept.
    EXPECT_EQ(player->calls, (QStringList{QStringLiteral("stop"), QStringLiteral("close")}));
    EXPECT_EQ(spoken->stops, 1);
    EXPECT_EQ(ui().多功能条1->value(), 0);
    EXPECT_EQ(ui().多功能条1->maximum(), 245);
    EXPECT_EQ(w.state.media_length, 245);
    EXPECT_FALSE(window().时钟3->isActive());
    EXPECT_EQ(ui().画板2->text(), QStringLiteral("00:00/0:00"));
    EXPECT_EQ(w.state.playback_kind, PlaybackKind::music);
}

TEST_F(Transport, StopAllPlaybackWithoutSpeechEngineOrPlayer) {
    // With no player and no speech engine, the timer still stops and the time text is still reset.
    window().set_player(nullptr);
    window().时钟3->start(100);
    stop_all_playback(window());
    EXPECT_FALSE(window().时钟3->isActive());
    EXPECT_EQ(ui().画板2->text(), QStringLiteral("00:00/0:00"));
}

TEST_F(Transport, ResumeChoosesTheLookByWhatPlaysAndPlaysWithoutANewUrl) {
    struct Case {
        PlaybackKind kind;
        bool music_look;
    };
    for (const Case c : {Case{PlaybackKind::music, true}, Case{PlaybackKind::none, false},
                         Case{PlaybackKind::anthem, false}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        w.state.playback_kind = c.kind;
        // Each case starts from the stopped look. Resume then sends only play, with no new url,
        // and restarts 时钟3 at 100 ms. The music look enables the next button, and the other kinds
        // leave it disabled.
        stop_all_playback(window());
        player->calls.clear();

        resume_playback(window());

        EXPECT_EQ(player->calls, QStringList{QStringLiteral("play")});
        EXPECT_EQ(ui().下一首按钮->isEnabled(), c.music_look);
        EXPECT_TRUE(ui().播放按钮->isHidden());
        EXPECT_FALSE(ui().暂停按钮->isHidden());
        EXPECT_TRUE(window().时钟3->isActive());
        EXPECT_EQ(window().时钟3->interval(), 100);
    }
}

TEST_F(Transport, PauseSwapsTheButtonsAndKeepsTheTimer) {
    player->set_url(QStringLiteral("/a.mp3"));
    player->play();
    show_music_playing(window());
    window().时钟3->start(100);

    // Pausing swaps in the play button but keeps the pause button enabled and the timer running.
    pause_playback(window());

    EXPECT_EQ(player->play_state(), MediaPlayer::PlayState::paused);
    EXPECT_FALSE(ui().播放按钮->isHidden());
    EXPECT_TRUE(ui().暂停按钮->isHidden());
    EXPECT_TRUE(ui().暂停按钮->isEnabled());
    EXPECT_TRUE(window().时钟3->isActive());
}

TEST_F(Transport, TimeTextShowsTheLengthInMinutesAndSeconds) {
    struct Case {
        int maximum;
        double position;
        const char* text;
    };
    player->set_url(QStringLiteral("/a.mp3"));
    player->play();
    // Worked example: 3725 s is 62 min 5 s and the position 7.6 shows as 07, giving "00:07/62:05".
    // The position minutes are padded to two digits and the length minutes are not, as in "0:59".
    for (const Case c : {Case{3725, 7.6, "00:07/62:05"}, Case{245, 75, "01:15/4:05"},
                         Case{59, 59, "00:59/0:59"}, Case{0, 0, "00:00/0:00"}}) {
        set_media_length(window(), c.maximum);
        ui().多功能条1->setValue(static_cast<int>(c.position));
        player->set_position(c.position);
        show_playback_time(window());
        EXPECT_EQ(ui().画板2->text(), QString::fromUtf8(c.text));
    }
    // wire_transport is not called in this test, so changing the bar value seeks nothing.
    EXPECT_TRUE(player->calls.filter(QStringLiteral("seek")).isEmpty());
}

TEST_F(Transport, MovingTheBarSeeksUnlessThePlayerIsReady) {
    wire_transport(playback);
    set_media_length(window(), 100);
    struct Case {
        const char* name;
        void (*prepare)(ScriptedMediaPlayer&);
        bool seeks;
    };
    const Case cases[] = {
        {"playing", [](ScriptedMediaPlayer&) {}, true},
        {"paused", [](ScriptedMediaPlayer& p) { p.pause(); }, true},
        {"ready", [](ScriptedMediaPlayer& p) { p.set_url(p.url()); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().多功能条1->setValue(0);
        player->set_url(QStringLiteral("/a.mp3"));
        player->play();
        player->set_position(10.2);
        // The "ready" case sets the url again to put the player in the ready state, and a ready
        // player must not be seeked.
        c.prepare(*player);
        pause_playback(window());  // the paused look must survive a seek
        player->calls.clear();

        // The new value 40 differs from the position 10.2, so in the playing and paused cases it
        // seeks to 40 and plays. With a length of 100 the text reads "1:40", and the paused look
        // stays.
        ui().多功能条1->setValue(40);

        if (c.seeks) {
            EXPECT_EQ(player->calls,
                      (QStringList{QStringLiteral("seek 40"), QStringLiteral("play")}));
            EXPECT_EQ(ui().画板2->text(), QStringLiteral("00:40/1:40"));
        } else {
            EXPECT_TRUE(player->calls.isEmpty());
            EXPECT_EQ(ui().画板2->text(), QStringLiteral("00:00/1:40"));
        }
        EXPECT_FALSE(ui().播放按钮->isHidden());
    }
}

TEST_F(Transport, TheTicksOwnPositionDoesNotSeek) {
    wire_transport(playback);
    set_media_length(window(), 100);
    player->set_url(QStringLiteral("/a.mp3"));
    player->play();
    player->set_position(12.9);
    player->calls.clear();
    // The position 12.9 truncates to 12, matching the new bar value, so the tick's own update
    // causes no seek.
    ui().多功能条1->setValue(12);
    EXPECT_TRUE(player->calls.isEmpty());
    EXPECT_EQ(ui().画板2->text(), QStringLiteral("00:12/1:40"));
}

TEST_F(Transport, ReadMediaDurationKeepsTheMaximumWithoutAMedium) {
    set_media_length(window(), 77);
    player->set_url(QStringLiteral("/missing.mp3"));
    player->fail(QStringLiteral("/missing.mp3"));
    player->play();
    // A medium that failed to start leaves the length 77 and the bar maximum as they were, and
    // current_media null.
    read_media_duration(window());
    EXPECT_EQ(w.state.media_length, 77);
    EXPECT_EQ(ui().多功能条1->maximum(), 77);
    EXPECT_EQ(w.state.current_media, nullptr);

    struct Case {
        const char* duration;
        int maximum;
    };
    // The duration text is cut to whole seconds, so "245.368" gives 245, and an empty duration
    // gives 0.
    for (const Case c : {Case{"245.368", 245}, Case{"", 0}}) {
        player->set_duration(QStringLiteral("/a.mp3"), QString::fromUtf8(c.duration));
        player->set_url(QStringLiteral("/a.mp3"));
        player->play();
        read_media_duration(window());
        EXPECT_EQ(w.state.media_length, c.maximum) << c.duration;
        EXPECT_EQ(ui().多功能条1->maximum(), c.maximum) << c.duration;
        EXPECT_EQ(w.state.current_media, player);
    }
}

TEST_F(Transport, VolumeMuteAndVideoAreaFollowTheirControls) {
    wire_transport(playback);
    player->set_url(QStringLiteral("/a.mp3"));
    player->play();

    // The speaker button toggles mute, and the second bar sets the volume within a maximum of 100.
    ui().喇叭钮->click();
    EXPECT_TRUE(player->muted);
    ui().多功能条2->setValue(40);
    EXPECT_EQ(player->volume, 40);
    ui().喇叭钮->click();
    EXPECT_FALSE(player->muted);
    EXPECT_EQ(ui().多功能条2->maximum(), 100);

    // 超级按钮2 hides and shows the video area without stopping playback.
    ui().超级按钮2->click();
    EXPECT_TRUE(ui().图片框2->isHidden());
    ui().超级按钮2->click();
    EXPECT_FALSE(ui().图片框2->isHidden());
    EXPECT_EQ(player->play_state(), MediaPlayer::PlayState::playing);
}

void double_click(QWidget* widget) {
    // A synthetic double click at (5, 5) is sent straight to the widget, so no real mouse or shown
    // window is needed.
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5),
                      widget->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(Transport, DoubleClickOnTheVideoAreaTogglesFullScreen) {
    wire_transport(playback);
    double_click(ui().图片框2);
    EXPECT_TRUE(player->full_screen());
    double_click(ui().图片框2);
    EXPECT_FALSE(player->full_screen());
}

// Opens the context menu with a right-click on `area`: each item as "text",
// "text[x]" or "text[ ]" when it is a toggle, and " -" after it when disabled.
QMenu* right_click(QWidget* area) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            area->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(area, &event);
    // Returns the active popup as a menu, or null when the event opened none.
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList menu_items(QWidget* area) {
    QMenu* menu = right_click(area);
    // A "no menu" entry makes the list comparison fail with a readable value instead of crashing.
    if (!menu) return {QStringLiteral("no menu")};
    QStringList items;
    for (const QAction* action : menu->actions()) {
        QString item = action->text();
        if (action->isCheckable()) item += action->isChecked() ? "[x]" : "[ ]";
        if (!action->isEnabled()) item += " -";
        items << item;
    }
    // The menu is closed so that the next right_click finds a new active popup.
    menu->close();
    return items;
}

// Chooses the item `text` of the context menu; a fatal failure when no menu
// opens: call it in ASSERT_NO_FATAL_FAILURE.
void choose(QWidget* area, const QString& text) {
    QMenu* menu = right_click(area);
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions()) {
        // Triggers every action whose text matches, not only the first.
        if (action->text() == text) action->trigger();
    }
    menu->close();
}

TEST_F(Transport, TheVideoAreaHasThePlayersContextMenu) {
    wire_transport(playback);
    window().show();
    QWidget* area = ui().图片框2;
    start_medium(window(), QStringLiteral("/a.mp3"));
    show_single_playing(window());
    EXPECT_EQ(menu_items(area), (QStringList{"暂停", "停止", "全屏[ ]", "静音[ ]"}));

    ASSERT_NO_FATAL_FAILURE(choose(area, "暂停"));
    EXPECT_EQ(player->play_state(), MediaPlayer::PlayState::paused);
    EXPECT_FALSE(ui().播放按钮->isHidden());
    // After pausing, the first menu item reads "播放" instead of "暂停".
    EXPECT_EQ(menu_items(area).value(0), "播放");
    ASSERT_NO_FATAL_FAILURE(choose(area, "播放"));
    EXPECT_EQ(player->play_state(), MediaPlayer::PlayState::playing);
    EXPECT_FALSE(ui().暂停按钮->isHidden());

    ASSERT_NO_FATAL_FAILURE(choose(area, "全屏"));
    EXPECT_TRUE(player->full_screen());
    EXPECT_EQ(menu_items(area).value(2), "全屏[x]");
    ASSERT_NO_FATAL_FAILURE(choose(area, "全屏"));
    EXPECT_FALSE(player->full_screen());

    ASSERT_NO_FATAL_FAILURE(choose(area, "静音"));
    EXPECT_TRUE(player->muted);
    // Muting from the menu also checks the speaker button.
    EXPECT_TRUE(ui().喇叭钮->isChecked());
    EXPECT_EQ(menu_items(area).value(3), "静音[x]");

    ASSERT_NO_FATAL_FAILURE(choose(area, "停止"));
    // Stop from the menu ends with stop and close, stops the timer and resets the time text.
    EXPECT_EQ(player->calls.mid(player->calls.size() - 2), (QStringList{"stop", "close"}));
    EXPECT_FALSE(window().时钟3->isActive());
    EXPECT_EQ(ui().画板2->text(), QStringLiteral("00:00/0:00"));

    // A radio cannot be paused from its buttons, nor from the menu.
    show_radio_playing(window());
    EXPECT_EQ(menu_items(area).value(0), "暂停 -");
}

TEST_F(Transport, StartingAFileReadsItsLengthAfterTheWait) {
    player->set_duration(QStringLiteral("/a.mp3"), QStringLiteral("61.9"));
    const quint64 ticket = start_medium(window(), QStringLiteral("/a.mp3"));
    // start_medium returns the ticket of the medium it started, and after_start waits on that
    // ticket.
    EXPECT_EQ(ticket, player->ticket());
    QCoro::Task<bool> after = after_start(window(), ticket);
    EXPECT_EQ(player->calls, (QStringList{QStringLiteral("url /a.mp3"), QStringLiteral("play")}));

    // At 299 ms the wait has not finished and the length is still 0. At 300 ms it finishes with
    // true and reads "61.9" as 61.
    w.scheduler.advance(299);
    EXPECT_FALSE(after.isReady());
    EXPECT_EQ(w.state.media_length, 0);
    w.scheduler.advance(1);
    ASSERT_TRUE(after.isReady());
    EXPECT_TRUE(QCoro::waitFor(after));
    EXPECT_EQ(w.state.media_length, 61);
    EXPECT_EQ(ui().多功能条1->maximum(), 61);
}

TEST_F(Transport, ALaterStartOrAStopDropsThePendingStepsOfAnEarlierStart) {
    player->set_duration(QStringLiteral("/a.mp3"), QStringLiteral("10"));
    player->set_duration(QStringLiteral("/b.mp3"), QStringLiteral("20"));
    // Starting b.mp3 100 ms after a.mp3 makes a's pending steps end with false, while b's end with
    // true and a length of 20. A stop likewise drops c's steps, so the length stays 20.
    QCoro::Task<bool> a = after_start(window(), start_medium(window(), QStringLiteral("/a.mp3")));
    w.scheduler.advance(100);
    QCoro::Task<bool> b = after_start(window(), start_medium(window(), QStringLiteral("/b.mp3")));
    w.scheduler.advance(1000);
    ASSERT_TRUE(a.isReady() && b.isReady());
    EXPECT_FALSE(QCoro::waitFor(a));
    EXPECT_TRUE(QCoro::waitFor(b));
    EXPECT_EQ(w.state.media_length, 20);

    QCoro::Task<bool> c = after_start(window(), start_medium(window(), QStringLiteral("/c.mp3")));
    stop_all_playback(window());
    w.scheduler.advance(1000);
    ASSERT_TRUE(c.isReady());
    EXPECT_FALSE(QCoro::waitFor(c));
    EXPECT_EQ(w.state.media_length, 20);
}

// The real player in a window on simulated time: the 300 ms wait is let pass
// only once the player has settled, so a slow machine changes nothing.
class RealTransport : public ::testing::Test {
protected:
    // Runs once before the first RealTransport test.
    static void SetUpTestSuite() { warm_up_mpv(); }

    RealTransport() {
        install_media_player(window, mpv_test_options());
        wire_transport(playback);
    }

    TestWindow w;
    ProgramState& state = w.state;
    MainWindow& window = w.window;
    PlaybackSession playback{window};
    TempDir dir;
};

TEST_F(RealTransport, AFileStartsWithItsLengthAndStopsWithTheStoppedLook) {
    const QString path = dir.file(QStringLiteral("bell.wav"));
    ASSERT_TRUE(write_wav(path, 1.5));
    QCoro::Task<bool> after = after_start(window, start_medium(window, path));
    // The scheduler is advanced only once the real player reports playing, so the 300 ms wait is
    // judged on a settled player. A 1.5 s file gives a maximum of 1.
    ASSERT_TRUE(wait_for(
        [&] { return window.player()->play_state() == MediaPlayer::PlayState::playing; }));
    w.scheduler.advance(300);
    ASSERT_TRUE(after.isReady());
    EXPECT_TRUE(QCoro::waitFor(after));
    EXPECT_EQ(window.ui.多功能条1->maximum(), 1);

    stop_all_playback(window);
    // After a stop the real player is in the ready state and the time text is reset.
    EXPECT_EQ(window.player()->play_state(), MediaPlayer::PlayState::ready);
    EXPECT_EQ(window.ui.画板2->text(), QStringLiteral("00:00/0:00"));
}

TEST_F(RealTransport, AMissingFileIsReadyAfterTheWaitAndKeepsTheLength) {
    set_media_length(window, 42);
    // start_failed carries the ticket of the failed start. The after-start steps still end with
    // true, and the length 42 set before is kept.
    QSignalSpy failed(window.player(), &MediaPlayer::start_failed);
    const quint64 ticket = start_medium(window, dir.file(QStringLiteral("missing.mp3")));
    QCoro::Task<bool> after = after_start(window, ticket);
    ASSERT_TRUE(wait_for([&] { return !failed.isEmpty(); }));
    EXPECT_EQ(failed.first().first().value<quint64>(), ticket);
    EXPECT_EQ(window.player()->play_state(), MediaPlayer::PlayState::ready);
    w.scheduler.advance(300);
    ASSERT_TRUE(after.isReady());
    EXPECT_TRUE(QCoro::waitFor(after));
    EXPECT_EQ(window.ui.多功能条1->maximum(), 42);
}

TEST_F(RealTransport, TheVideoPanelIsAPlainPanelOffscreenAndGoesFullScreen) {
    // The panel 播放器1 inside 图片框2 has no child widgets offscreen. A double click makes it a
    // full-screen window of its own, and a second one puts it back inside 图片框2.
    auto* panel = window.ui.图片框2->findChild<VideoPanel*>(QStringLiteral("播放器1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->findChildren<QWidget*>().isEmpty());  // no OpenGL widget offscreen

    double_click(panel);
    EXPECT_TRUE(window.player()->full_screen());
    EXPECT_TRUE(panel->isWindow());
    EXPECT_TRUE(panel->isFullScreen());

    double_click(panel);
    EXPECT_FALSE(window.player()->full_screen());
    EXPECT_EQ(panel->parentWidget(), window.ui.图片框2);
}

TEST_F(RealTransport, AFullScreenPanelGoesWithItsWindow) {
    QPointer<VideoPanel> panel =
        window.ui.图片框2->findChild<VideoPanel*>(QStringLiteral("播放器1"));
    // Even as a full-screen top-level window, the panel is deleted with 图片框2, which the QPointer
    // shows by becoming null.
    toggle_full_screen(window);
    ASSERT_TRUE(panel->isWindow());
    delete window.ui.图片框2;
    EXPECT_TRUE(panel.isNull());
}

}  // namespace
