#include "program/main_window_wiring.h"

#include <gtest/gtest.h>

#include "platform/system_serial_port.h"
#include "sound/music_list_window.h"
#include "sound/settings_window.h"
#include "support/test_window.h"

// The main window's menu item "系统设置" and its button "曲目" reach their windows.
TEST(WindowWiring, MenuAndButtonOpenTheSettingsAndMusicListWindows) {
    TestWindow w;
    w.window.set_port(std::make_unique<SystemSerialPort>(w.base.file(QStringLiteral("ttyS%1"))));
    MainWindowWiring wiring(w.window);

    w.window.ui.action_settings->trigger();
    auto* settings = w.window.findChild<SettingsWindow*>();
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVisible());
    settings->close();

    w.window.ui.超级按钮1->click();
    ASSERT_TRUE(wiring.playback.music_window);
    EXPECT_TRUE(wiring.playback.music_window->isVisible());
    w.window.ui.超级按钮1->click();
    EXPECT_FALSE(wiring.playback.music_window);
}
