/*
 * Builds the wiring dialog as a child of the main window and ties its two buttons to functions
 * that take a page address from the main window's services and hand it to the URL opener.
 */
#include "program/wiring_diagram_window.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "program/small_window.h"

WiringDiagramWindow::WiringDiagramWindow(MainWindow& main) : QDialog(&main) {
    ui.setupUi(this);
    prepare_small_window(*this);
    // Each lambda keeps main by reference; main is the dialog's parent, so it outlives every
    // click.
    connect(ui.按钮1, &QPushButton::clicked, this, [&main] { open_shop_page(main); });
    connect(ui.按钮2, &QPushButton::clicked, this, [&main] { open_documents_page(main); });
}

WiringDiagramWindow* open_wiring_diagram_window(MainWindow& main) {
    auto* window = new WiringDiagramWindow(main);
    window->show();
    return window;
}

void open_shop_page(MainWindow& main) {
    PlatformServices& services = main.services();
    services.url_opener.open_url(services.install.shop_page_address);
}

void open_documents_page(MainWindow& main) {
    PlatformServices& services = main.services();
    services.url_opener.open_url(services.install.documents_page_address);
}
