#include "program/calendar_window.h"

#include "core/main_window.h"
#include "core/platform_services.h"
#include "program/small_window.h"

CalendarWindow::CalendarWindow(MainWindow& main) : QDialog(&main) {
    ui.setupUi(this);
    prepare_small_window(*this);
    // Today as the program's clock has it, not as the month view would ask.
    ui.农历月历1->setSelectedDate(main.services().clock.now().date());
}

CalendarWindow* open_calendar_window(MainWindow& main) {
    auto* window = new CalendarWindow(main);
    window->show();
    return window;
}
