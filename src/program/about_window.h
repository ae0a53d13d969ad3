#pragma once

#include <QDialog>

#include "ui_about_window.h"

class MainWindow;

// AboutWindow: a picture and four lines about the system.
class AboutWindow : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(MainWindow& main);

    Ui::AboutWindow ui;
};

// Items "关于" of "帮助&H" and of 托盘: a new window, shown modal. Returns at
// once with the open window.
AboutWindow* open_about_window(MainWindow& main);
