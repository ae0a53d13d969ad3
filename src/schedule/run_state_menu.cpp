#include "schedule/run_state_menu.h"

#include <QAction>

#include "core/main_window.h"
#include "schedule/timetable_run_state.h"
#include "schedule/weekday_override.h"

namespace {

// A checkable QAction flips its own tick before it emits triggered(); put the
// tick back so the operation sees it as it was before the click.
void connect_override(MainWindow& window, QAction* item, void (*operation)(MainWindow&)) {
    QObject::connect(item, &QAction::triggered, &window, [&window, item, operation](bool checked) {
        item->setChecked(!checked);
        operation(window);
    });
}

}  // namespace

void wire_run_state(MainWindow& window) {
    auto& ui = window.ui;
    QObject::connect(ui.action_start_timetable, &QAction::triggered, &window,
                     [&window] { start_timetable(window); });
    QObject::connect(ui.action_stop_timetable, &QAction::triggered, &window,
                     [&window] { stop_timetable(window); });
    connect_override(window, ui.action_override_monday, override_monday);
    connect_override(window, ui.action_override_tuesday, override_tuesday);
    connect_override(window, ui.action_override_wednesday, override_wednesday);
    connect_override(window, ui.action_override_thursday, override_thursday);
    connect_override(window, ui.action_override_friday, override_friday);
    connect_override(window, ui.action_override_saturday, override_saturday);
    connect_override(window, ui.action_override_sunday, override_sunday);
}
