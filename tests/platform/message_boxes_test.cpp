/*
 * Tests the two MessageBoxes helpers by inspecting and clicking the modal QMessageBox from a
 * zero-delay timer, which runs inside the box's event loop.
 */
#include "platform/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBoxes, OkCancelTellsWhichButtonWasPressed) {
    // Each pass arms a fresh timer before the blocking call, and show_ok_cancel must return true
    // only when Ok was clicked.
    for (const auto button : {QMessageBox::Ok, QMessageBox::Cancel}) {
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "是否确定修改!!!");
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            // Clicking the standard button closes the box, which ends the modal loop and lets
            // show_ok_cancel return.
            box->button(button)->click();
        });
        EXPECT_EQ(MessageBoxes::show_ok_cancel(nullptr, QStringLiteral("是否确定修改!!!")),
                  button == QMessageBox::Ok);
    }
}

TEST(MessageBoxes, MessageHasItsCaptionAnOkButtonAndNoIcon) {
    bool seen = false;
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "保存语音,以便播放");
        EXPECT_EQ(box->text(), "保存成功!");
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        seen = true;
        box->button(QMessageBox::Ok)->click();
    });
    MessageBoxes::show_message(nullptr, QStringLiteral("保存语音,以便播放"),
                               QStringLiteral("保存成功!"));
    // seen shows that the timer ran while show_message was blocking, so the checks inside it took
    // place.
    EXPECT_TRUE(seen);
}
