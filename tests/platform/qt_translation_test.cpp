/*
 * Checks that install_chinese_qt_texts succeeds on the running application and that Qt's standard
 * message box buttons then show Chinese texts.
 */
#include "platform/qt_translation.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

TEST(QtTranslation, MessageBoxButtonsReadInChinese) {
    ASSERT_TRUE(install_chinese_qt_texts(*qApp));
    QMessageBox box(QMessageBox::Warning, QString(), QStringLiteral("x"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), QStringLiteral("确定"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("取消"));
}
