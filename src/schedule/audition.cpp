#include "schedule/audition.h"

#include "core/grid_control.h"
#include "core/main_window.h"
#include "core/program_state.h"
#include "schedule/bell_entry.h"
#include "schedule/ringing_session.h"

#include <QEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

constexpr int rows_not_selected_colour = 12607488;
constexpr int selected_row_colour = 65280;
constexpr int entry_column = 0;

// The balloon over 异形框2 while the mouse moves on it. Belongs to the session,
// so that it goes with it.
class AuditionButtonEvents final : public QObject {
public:
    explicit AuditionButtonEvents(RingingSession& ringing) : QObject(&ringing), ringing_(ringing) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            QToolTip::showText(static_cast<QMouseEvent*>(event)->globalPosition().toPoint(),
                               QStringLiteral("选中表中铃声,可试听"),
                               ringing_.window().ui.异形框2);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    RingingSession& ringing_;
};

}  // namespace

void select_main_grid_row(MainWindow& window) {
    GridControl* grid = window.ui.高级表格1;
    ProgramState& state = window.state();
    grid->set_background(1, 0, grid->row_count() - 1, 1, rows_not_selected_colour);
    state.selected_grid_row = grid->cursor_row();
    grid->set_background(state.selected_grid_row, 0, state.selected_grid_row, 1,
                         selected_row_colour);
}

void audition_selected_row(RingingSession& ringing) {
    MainWindow& window = ringing.window();
    const GridControl* grid = window.ui.高级表格1;
    // The timetable editor may have left a row number the main grid has not.
    const int row = window.state().selected_grid_row;
    if (row < 1 || row >= grid->row_count()) return;
    play_entry(ringing, grid->text(row, entry_column), EntryMode::audition);
}

void wire_audition(RingingSession& ringing) {
    MainWindow& window = ringing.window();
    QObject::connect(window.ui.高级表格1, &GridControl::cursor_moved, &ringing,
                     [&window] { select_main_grid_row(window); });
    // The engine and the tray icon move the cursor without that event: a click on
    // the cell they left it on moves nothing, and must select its row all the same.
    QObject::connect(window.ui.高级表格1, &QTableWidget::cellPressed, &ringing,
                     [&window] { select_main_grid_row(window); });
    QObject::connect(window.ui.异形框2, &QPushButton::clicked, &ringing,
                     [&ringing] { audition_selected_row(ringing); });
    window.ui.异形框2->setMouseTracking(true);
    window.ui.异形框2->installEventFilter(new AuditionButtonEvents(ringing));
}
