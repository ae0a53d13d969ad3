/*
 * Makes two short single-colour videos with ffmpeg, plays them in the main window's media player,
 * and checks the centre pixel of the mpv widget's framebuffer. The test skips itself when the
 * platform cannot draw OpenGL or no ffmpeg is found. It checks red in the window and in full
 * screen. It then checks that leaving full screen puts the widget back in the main window, and
 * that loading the second file shows blue.
 */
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

// Runs where the platform can draw OpenGL (CTest runs it a second time under xvfb-run).
TEST(VideoPanel, DrawsThePictureOfAVideoInItsBoxAndFullScreen) {
    if (!VideoPanel::platform_can_draw()) GTEST_SKIP() << "no OpenGL on this platform";
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) GTEST_SKIP() << "no ffmpeg to make the video";
    TempDir dir;
    const auto make_video = [&](const QString& colour) {
        const QString video = dir.file(colour + QStringLiteral(".mp4"));
        QProcess make;
        // Two lavfi inputs, a 160x120 picture of one colour and a sine tone, each 1.8 s long, are
        // put into one mp4 named after the colour.
        make.start(ffmpeg, {QStringLiteral("-loglevel"), QStringLiteral("error"),
                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("color=c=%1:s=160x120:d=1.8").arg(colour),
                            QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                            QStringLiteral("sine=d=1.8"), video});
        // An empty string when ffmpeg fails or takes longer than 30 s, which the assertions below
        // turn into a failure.
        return make.waitForFinished(30000) && make.exitCode() == 0 ? video : QString();
    };
    const QString red = make_video(QStringLiteral("red"));
    const QString blue = make_video(QStringLiteral("blue"));
    ASSERT_FALSE(red.isEmpty());
    ASSERT_FALSE(blue.isEmpty());

    RealTimeWindow w;
    MainWindow& window = w.window;
    install_media_player(window, mpv_test_options());
    window.show();
    auto* picture = window.ui.图片框2->findChild<MpvVideoWidget*>();
    ASSERT_NE(picture, nullptr);

    // Reads the pixel at (width/2, height/2) of what the widget last drew, so the widget's size
    // matters, not the video's.
    const auto middle = [picture] {
        const QImage frame = picture->grabFramebuffer();
        return frame.pixelColor(frame.width() / 2, frame.height() / 2);
    };
    const auto shows_red = [&] {
        const QColor colour = middle();
        // The colour counts as red when its red part is above 200 and its blue part below 60, so
        // small shifts from colour conversion still pass.
        return colour.red() > 200 && colour.blue() < 60;
    };
    const auto shows_blue = [&] {
        const QColor colour = middle();
        return colour.blue() > 200 && colour.red() < 60;
    };
    window.player()->set_url(red);
    window.player()->play();
    // The wait of 1800 equals the clip's 1.8 s length.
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

}  // namespace
