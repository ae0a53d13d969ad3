/*
 * Backs FileDialogs' default open and save with one QFileDialog built from the request. Open
 * accepts only an existing file and save accepts any name. Both give an empty string when the
 * dialog is not accepted or returns no file.
 */
#include "platform/file_dialogs.h"

#include <QFileDialog>

namespace {

QString show(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, QString(), request.folder, request.filter);
    dialog.setObjectName(request.name);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(request.default_suffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
    return dialog.selectedFiles().front();
}

}  // namespace

QString FileDialogs::show_open(QWidget* parent, const FileDialogRequest& request) {
    return show(parent, request, QFileDialog::AcceptOpen);
}

QString FileDialogs::show_save(QWidget* parent, const FileDialogRequest& request) {
    return show(parent, request, QFileDialog::AcceptSave);
}
