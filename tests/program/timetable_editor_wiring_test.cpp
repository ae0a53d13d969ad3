/*
 * Checks that the timetable's edit button opens the editor window, filled from the main window's
 * timetable.
 */
#include "program/main_window_wiring.h"

#include "core/grid_control.h"
#include "editor/timetable_editor_window.h"
#include "platform/system_serial_port.h"
#include "support/scripted_media_player.h"
#include "support/test_window.h"
#include "support/timetable.h"

#include <gtest/gtest.h>

TEST(TimetableEditorWiring, EditButtonOpensTheEditorOnTheTimetable) {
    TestWindow test;
    test.window.set_player(std::make_unique<ScriptedMediaPlayer>());
    test.window.set_port(std::make_unique<SystemSerialPort>(test.base.file("ttyS%1")));
    MainWindowWiring wiring(test.window);
    set_timetable(test.window, {{"08:00:00", "上课铃", {2, 3, 4, 5, 6}}});

    test.window.ui.异形框1->click();
    auto* editor = test.window.findChild<TimetableEditorWindow*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    // Data rows start at row 1 of the editor's grid: the one timetable row shows there, with its
    // time in column 0 and its entry in column 1.
    EXPECT_EQ(editor->ui.高级表格1->text(1, 0), "08:00:00");
    EXPECT_EQ(editor->ui.高级表格1->text(1, 1), "上课铃");
}
