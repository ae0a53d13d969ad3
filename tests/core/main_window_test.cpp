/*
 * Checks the main window that TestWindow builds: its caption and size, each named child control
 * with its class and shown text, the menu bar and its menus in order, what closing does, and that
 * the main grid refuses edits. Each test builds its own TestWindow and finds widgets by object
 * name through findChild, or through f.window.ui. A renamed object, a changed caption or a
 * reordered menu item fails a test here.
 */
#include "core/grid_control.h"
#include "core/lamp.h"
#include "platform/second_ticker.h"
#include "support/test_window.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MainWindow, HasTheCaptionSizeAndEveryNamedControl) {
    TestWindow f;
    EXPECT_EQ(f.window.windowTitle(), "澄川铃声系统v2.0");
    EXPECT_EQ(f.window.size(), QSize(861, 555));

    EXPECT_NE(f.window.findChild<GridControl*>("高级表格1"), nullptr);
    // Streaming the name into each expectation makes a failure say which object is missing.
    for (const char* name : {"电路1", "打铃状态"})
        EXPECT_NE(f.window.findChild<Lamp*>(name), nullptr) << name;
    for (const char* name : {"多功能条1", "多功能条2"})
        EXPECT_NE(f.window.findChild<QSlider*>(name), nullptr) << name;
    for (const char* name : {"时钟1", "时钟2"})
        EXPECT_NE(f.window.findChild<SecondTicker*>(name), nullptr) << name;
    EXPECT_NE(f.window.findChild<QTimer*>("时钟3"), nullptr);
    // Only presence is checked for these names; any QWidget subclass passes.
    for (const char* name : {"图片框1", "图片框2", "图片框4", "图形按钮1", "画板1", "画板2", "周态", "标签3", "当前歌曲"})
        EXPECT_NE(f.window.findChild<QWidget*>(name), nullptr) << name;

    const std::pair<const char*, const char*> labelled[] = {
        {"透明标签3", "铃声系统"}, {"透明标签1", "功放电源"}, {"透明标签10", "作息表状态"},
        {"超级按钮2", "视频"},     {"超级按钮1", "曲目"},     {"选台", "调台"},
        {"开电台", "开电台"},     {"按钮1", "开功放"},       {"按钮2", "关功放"},
        {"按钮3", "系统任务"},     {"按钮6", "语音台"},       {"异形框2", "试听"},
        {"异形框1", "编辑查看"},
    };
    // The text is read through the generic "text" property, so labels and buttons of any class are
    // compared the same way. A widget with no such property yields an empty string and fails.
    // ASSERT_NE stops the test before a missing widget is dereferenced.
    for (const auto& [name, label] : labelled) {
        const QWidget* widget = f.window.findChild<QWidget*>(name);
        ASSERT_NE(widget, nullptr) << name;
        const QString shown = widget->property("text").toString();
        EXPECT_EQ(shown, QString::fromUtf8(label)) << name;
    }
    for (const char* name : {"停止按钮", "播放按钮", "暂停按钮", "上一首按钮", "下一首按钮",
                             "循环按钮", "随机按钮", "喇叭钮"})
        EXPECT_NE(f.window.findChild<QAbstractButton*>(name), nullptr) << name;
}

TEST(MainWindow, HasTheMenusInOrder) {
    TestWindow f;
    QStringList titles;
    // Menu titles keep their mnemonic markers, so "文件&F" is compared with the ampersand included.
    for (QAction* action : f.window.menuBar()->actions()) titles << action->text();
    EXPECT_EQ(titles, QStringList({"文件&F", "查看&V", "系统设置&E", "重加载系统", "帮助&H"}));

    auto items = [&f](const char* menu) {
        QStringList texts;
        // Menus are found by object name, such as "menu_file", not by the title shown in the bar.
        for (QAction* action : f.window.findChild<QMenu*>(menu)->actions()) texts << action->text();
        return texts;
    };
    EXPECT_EQ(items("menu_file"), QStringList({"退出"}));
    EXPECT_EQ(items("menu_view"), QStringList({"日历", "放音乐", "放国歌", "点歌", "查看电源状态"}));
    EXPECT_EQ(items("menu_settings"), QStringList({"停止运行作息表", "开启运行作息表", "临时切换星期",
                                                   "系统设置", "系统任务", "网络校时"}));
    EXPECT_EQ(items("menu_override_weekday"),
              QStringList({"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"}));
    // Each weekday entry must be checkable, so the weekday chosen for the override can show a
    // tick.
    for (QAction* day : f.window.findChild<QMenu*>("menu_override_weekday")->actions())
        EXPECT_TRUE(day->isCheckable());
    EXPECT_EQ(items("menu_reload"), QStringList({"重置系统"}));
    EXPECT_EQ(items("menu_help"), QStringList({"帮助(&H)", "电源连接示意图", "关于"}));
    EXPECT_EQ(items("托盘"), QStringList({"帮助", "关于", "退出"}));
}

// Without an icon in a tray nothing could bring a hidden window back: it is
// minimised instead.
TEST(MainWindow, ClosingHidesOrWithoutATrayIconMinimises) {
    struct Case {
        bool tray;
        bool icon_shown;
        bool hidden;
    };
    // Only the first case, with the tray available and its icon shown, hides the window. The other
    // three keep it visible and minimised: for example {false, true, false} expects isVisible true
    // and isMinimized true.
    for (const Case c : {Case{true, true, true}, Case{false, true, false},
                         Case{true, false, false}, Case{false, false, false}}) {
        SCOPED_TRACE(std::string(c.tray ? "tray" : "no tray") + (c.icon_shown ? ", icon" : ""));
        TestWindow f;
        // The tray check is replaced before show and close, so close() consults this case's
        // answer.
        f.services.tray_available = [&c] { return c.tray; };
        f.window.托盘图标1->setVisible(c.icon_shown);
        f.window.show();
        EXPECT_TRUE(f.window.isVisible());
        // close() returns false in every case, so the close event is ignored and the window
        // survives.
        EXPECT_FALSE(f.window.close());
        EXPECT_EQ(f.window.isVisible(), !c.hidden);
        // A hidden window must not also be minimised, and a minimised one must stay visible.
        EXPECT_EQ(f.window.isMinimized(), !c.hidden);
    }
}

// What is typed into the main grid would go nowhere: it takes no edits.
TEST(MainWindow, TheGridTakesNoEdits) {
    TestWindow f;
    // A 2×2 grid with text in row 1, column 0 gives a real cell to try editing.
    GridControl* grid = f.window.ui.高级表格1;
    grid->set_column_count(2);
    grid->set_row_count(2);
    grid->set_text(1, 0, "上课铃");
    // The window is shown and the grid focused so that the key events below reach it.
    f.window.show();
    grid->setFocus();
    grid->move_cursor(1, 0);
    const QModelIndex cell = grid->model()->index(1, 0);

    // Typing, F2 and a double-click on the cell are the three usual ways an item view starts
    // editing. None may open a line editor or change the cell's text.
    QTest::keyClicks(grid, "x");
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
    EXPECT_EQ(grid->findChild<QLineEdit*>(), nullptr);
    EXPECT_EQ(grid->text(1, 0), "上课铃");
}
