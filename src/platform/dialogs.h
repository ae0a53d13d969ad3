#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QWidget;

// The input box and the file-open dialog, held as replaceable functions so that
// tests give the user's answer without waiting on a modal dialog.
struct Dialogs {
    // The confirmed text, or nothing when the user cancelled.
    static std::optional<QString> show_input_box(QWidget* parent, const QString& title,
                                                 const QString& prompt, const QString& initial);
    // The full paths of the chosen files (several may be chosen), none when the
    // user cancelled. `filter` is in the Windows form "name|*.a;*.b|name|*.c",
    // whose patterns match whatever the letter case.
    static QStringList show_open_files(QWidget* parent, const QString& title,
                                       const QString& filter);

    std::function<std::optional<QString>(QWidget* parent, const QString& title,
                                         const QString& prompt, const QString& initial)>
        input_text = show_input_box;
    std::function<QStringList(QWidget* parent, const QString& title, const QString& filter)>
        open_files = show_open_files;
};

// "name|*.a;*.B" as a file dialog filter, "name (*.a *.A *.b *.B)".
QString file_dialog_filter(const QString& windows_filter);
