/*
 * Drives the real Qt file dialogs that FileDialogs opens, answering each from a zero-delay timer
 * that fires inside the dialog's modal loop. The tests check the accept mode, name filter, folder
 * and object name that a request sets. They also check that a typed save name gains the request's
 * extension, and that cancelling gives an empty string.
 */
#include "platform/file_dialogs.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

namespace {

// The fields are folder, name filter, default extension and object name; the folder is set per
// test.
const FileDialogRequest backup{QString(), QStringLiteral("作息表文件 (*.ZXB *.zxb)"),
                               QStringLiteral("ZXB")};

// Acts on the dialog as soon as it is shown, as the user would.
void answer(const std::function<void(QFileDialog&)>& user) {
    // show_save and show_open block until the dialog closes, so the timer must be armed first; a
    // zero delay fires once the modal loop runs.
    QTimer::singleShot(0, [user] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        user(*dialog);
    });
}

}  // namespace

TEST(FileDialogs, SaveGivesATypedNameTheDefaultExtension) {
    TempDir dir;
    FileDialogRequest request = backup;
    request.folder = dir.path();
    answer([&dir](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(dialog.nameFilters(), QStringList{backup.filter});
        EXPECT_EQ(dialog.directory().path(), dir.path());
        dialog.selectFile(QStringLiteral("周一备份"));
        // QFileDialog::accept is not public, so the call goes through QDialog, and virtual
        // dispatch still runs QFileDialog's own accept.
        static_cast<QDialog&>(dialog).accept();  // the OK button
    });
    EXPECT_EQ(FileDialogs::show_save(nullptr, request), dir.file(QStringLiteral("周一备份.ZXB")));
}

TEST(FileDialogs, OpenGivesTheChosenFileAndCancelNothing) {
    TempDir dir;
    dir.write(QStringLiteral("上课铃.mp3"), "bell");
    const FileDialogRequest request{dir.path(), QStringLiteral("MP3文件 (*.MP3 *.mp3)"), {},
                                    QStringLiteral("通用对话框3")};
    answer([&dir](QFileDialog& dialog) {
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        EXPECT_EQ(dialog.objectName(), QStringLiteral("通用对话框3"));
        dialog.selectFile(dir.file(QStringLiteral("上课铃.mp3")));
        static_cast<QDialog&>(dialog).accept();  // the OK button
    });
    EXPECT_EQ(FileDialogs::show_open(nullptr, request), dir.file(QStringLiteral("上课铃.mp3")));

    answer([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(FileDialogs::show_open(nullptr, request), QString());
}
