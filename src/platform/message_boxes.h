#pragma once

#include <QString>

#include <functional>

class QWidget;

// The message boxes the system shows, held as replaceable functions so that tests
// never wait on a modal dialog.
struct MessageBoxes {
    // The exclamation icon, an OK button and the platform's default caption;
    // returns when the user has closed it.
    static void show_warning(QWidget* parent, const QString& text);
    // OK and Cancel, no icon, the platform's default caption; true for OK.
    static bool show_ok_cancel(QWidget* parent, const QString& text);
    // An OK button, no icon, the given caption; returns when the user has closed it.
    static void show_message(QWidget* parent, const QString& title, const QString& text);

    std::function<void(QWidget* parent, const QString& text)> warning = show_warning;
    std::function<bool(QWidget* parent, const QString& text)> ok_cancel = show_ok_cancel;
    std::function<void(QWidget* parent, const QString& title, const QString& text)> message =
        show_message;
};
