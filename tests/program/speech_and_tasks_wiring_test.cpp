/*
 * Checks that the wiring opens the speech window from one button, and the system-tasks window from
 * both a button and a menu item.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "platform/system_serial_port.h"
#include "program/main_window_wiring.h"
#include "schedule/system_tasks_window.h"
#include "sound/speech_window.h"
#include "support/test_window.h"

// "语音台" opens the speech window; the button "系统任务" and the menu item of
// the same name open the system-tasks window.
TEST(SpeechAndTasksWiring, ButtonsAndMenuOpenTheirWindows) {
    TestWindow w;
    w.window.set_port(std::make_unique<SystemSerialPort>(w.base.file(QStringLiteral("ttyS%1"))));
    MainWindowWiring wiring(w.window);

    w.window.ui.按钮6->click();
    QPointer<SpeechWindow> speech = w.window.findChild<SpeechWindow*>();
    ASSERT_TRUE(speech);
    EXPECT_TRUE(speech->isVisible());
    speech->close();

    // Unary plus turns each captureless lambda into a function pointer, so both have one type and
    // fit one initializer list.
    for (const auto open : {+[](MainWindow& m) { m.ui.按钮3->click(); },
                            +[](MainWindow& m) { m.ui.action_system_tasks->trigger(); }}) {
        open(w.window);
        QPointer<SystemTasksWindow> tasks = w.window.findChild<SystemTasksWindow*>();
        ASSERT_TRUE(tasks);
        EXPECT_TRUE(tasks->isVisible());
        tasks->close();
        // Runs any pending deferred deletes now, so the QPointer reads null only if closing
        // deleted the window.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(tasks);
    }
}
