/*
 * Builds the about dialog from its form, makes it a small modal window, and shows it without
 * waiting.
 */
#include "program/about_window.h"

#include "core/main_window.h"
#include "program/small_window.h"

AboutWindow::AboutWindow(MainWindow& main) : QDialog(&main) {
    ui.setupUi(this);
    prepare_small_window(*this);
}

AboutWindow* open_about_window(MainWindow& main) {
    auto* window = new AboutWindow(main);
    window->show();
    return window;
}
