#pragma once

#include <QString>

#include <functional>

class QWidget;

// What a file dialog is asked to show: the folder it starts in, its filters
// ("作息表文件 (*.ZXB)", several joined by ";;"), the extension given to a name
// typed without one, and the dialog's object name.
struct FileDialogRequest {
    QString folder;
    QString filter;
    QString default_suffix;
    QString name;
};

// The open and save dialogs, held as replaceable functions so that tests answer
// them. Each returns the chosen path, or "" when the user cancels.
struct FileDialogs {
    static QString show_open(QWidget* parent, const FileDialogRequest& request);
    static QString show_save(QWidget* parent, const FileDialogRequest& request);

    std::function<QString(QWidget* parent, const FileDialogRequest& request)> open = show_open;
    std::function<QString(QWidget* parent, const FileDialogRequest& request)> save = show_save;
};
