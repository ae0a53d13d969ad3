#pragma once

#include <QDialog>

#include "ui_calendar_window.h"

class MainWindow;

// CalendarWindow: the lunar month view 农历月历1, opened on today.
class CalendarWindow : public QDialog {
    Q_OBJECT
public:
    explicit CalendarWindow(MainWindow& main);

    Ui::CalendarWindow ui;
};

// Item "日历": a new window, shown modal. Returns at once with the open window.
CalendarWindow* open_calendar_window(MainWindow& main);
