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

    std::function<void(QWidget* parent, const QString& text)> warning = show_warning;
};
