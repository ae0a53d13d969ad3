#pragma once

#include <QDialog>

#include "ui_wiring_diagram_window.h"

class MainWindow;

// WiringDiagramWindow: how the relay switches the amplifier's mains supply, a
// price label, and the shop (按钮1) and documents (按钮2 "资料下载") pages.
class WiringDiagramWindow : public QDialog {
    Q_OBJECT
public:
    explicit WiringDiagramWindow(MainWindow& main);

    Ui::WiringDiagramWindow ui;
};

// Item "电源连接示意图": a new window, shown modal. Returns at once with the
// open window.
WiringDiagramWindow* open_wiring_diagram_window(MainWindow& main);

// The two pages in the user's web browser; nothing is waited for.
void open_shop_page(MainWindow& main);
void open_documents_page(MainWindow& main);
