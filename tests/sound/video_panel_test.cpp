#include "platform/video_panel.h"

#include "platform/mpv_video_widget.h"
#include "sound/media_player_setup.h"
#include "support/mpv_test_options.h"
#include "support/temp_dir.h"
#include "support/test_window.h"
#include "support/wait_for.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// A picture of one colour with a tone, `seconds` long; empty when it could not be made.
QString make_video(const TempDir& dir, const QString& colour, const char* seconds) {
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) return {};
    const QString video = dir.file(colour + QStringLiteral(".mp4"));
    QProcess make;
    make.start(ffmpeg, {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-f"),
                        QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("color=c=%1:s=160x120:d=%2").arg(colour, QLatin1String(seconds)),
                        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                        QStringLiteral("sine=d=%1").arg(QLatin1String(seconds)), video});
    const bool made = make.waitForFinished(30000) && make.exitCode() == 0;
    EXPECT_TRUE(made) << "ffmpeg could not make the video";
    return made ? video : QString();
}

// The main window with its real player, shown.
struct ShownPlayerWindow {
    ShownPlayerWindow() {
        install_media_player(window, mpv_test_options());
        window.show();
    }
    RealTimeWindow w;
    MainWindow& window = w.window;
};

// Runs where the platform can draw OpenGL (CTest runs it a second time under xvfb-run).
TEST(VideoPanel, DrawsThePictureOfAVideoInItsBoxAndFullScreen) {
    if (!VideoPanel::platform_can_draw()) GTEST_SKIP() << "no OpenGL on this platform";
    TempDir dir;
    // Long enough to outlast every wait before the next file, on a slow build too.
    const QString red = make_video(dir, QStringLiteral("red"), "8");
    const QString blue = make_video(dir, QStringLiteral("blue"), "1.8");
    if (red.isEmpty() || blue.isEmpty()) GTEST_SKIP() << "no ffmpeg to make the video";

    ShownPlayerWindow shown;
    MainWindow& window = shown.window;
    // No OpenGL surface until a video plays.
    EXPECT_EQ(window.ui.图片框2->findChild<MpvVideoWidget*>(), nullptr);

    window.player()->set_url(red);
    window.player()->play();
    MpvVideoWidget* picture = nullptr;
    ASSERT_TRUE(wait_for(
        [&] { return (picture = window.ui.图片框2->findChild<MpvVideoWidget*>()) != nullptr; },
        1800));
    const auto middle = [picture] {
        const QImage frame = picture->grabFramebuffer();
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    };
    const auto shows_red = [&] {
        const QColor colour = middle();
        return colour.red() > 200 && colour.blue() < 60;
    };
    const auto shows_blue = [&] {
        const QColor colour = middle();
        return colour.blue() > 200 && colour.red() < 60;
    };
    EXPECT_TRUE(wait_for(shows_red, 1800));

    // A new top-level window gets a new OpenGL context: the picture must follow it.
    window.player()->set_full_screen(true);
    EXPECT_TRUE(picture->window()->isFullScreen());
    EXPECT_TRUE(wait_for(shows_red, 1800));
    window.player()->set_full_screen(false);
    EXPECT_EQ(picture->window(), &window);

    // The next file shows its own picture by itself.
    window.player()->set_url(blue);
    window.player()->play();
    EXPECT_TRUE(wait_for(shows_blue, 1800));
}

// Offscreen a surface would crash Qt: the video plays its sound on the black panel.
TEST(VideoPanel, AVideoPlaysOnTheBlackPanelWhereThePlatformCannotDraw) {
    if (VideoPanel::platform_can_draw()) GTEST_SKIP() << "the platform draws OpenGL";
    TempDir dir;
    const QString video = make_video(dir, QStringLiteral("red"), "0.6");
    if (video.isEmpty()) GTEST_SKIP() << "no ffmpeg to make the video";

    ShownPlayerWindow shown;
    MainWindow& window = shown.window;
    window.player()->set_url(video);
    window.player()->play();
    ASSERT_TRUE(wait_for([&] { return window.player()->has_current_media(); }, 3000));
    EXPECT_TRUE(wait_for(
        [&] { return window.player()->play_state() == MediaPlayer::PlayState::stopped; }, 3000));
    EXPECT_EQ(window.ui.图片框2->findChild<MpvVideoWidget*>(), nullptr);
}

}  // namespace
