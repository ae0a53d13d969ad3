#include "platform/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

TEST(MessageBoxes, OkCancelTellsWhichButtonWasPressed) {
    for (const auto button : {QMessageBox::Ok, QMessageBox::Cancel}) {
        QTimer::singleShot(0, [button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), "是否确定修改!!!");
            EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
            box->button(button)->click();
        });
        EXPECT_EQ(MessageBoxes::show_ok_cancel(nullptr, QStringLiteral("是否确定修改!!!")),
                  button == QMessageBox::Ok);
    }
}
