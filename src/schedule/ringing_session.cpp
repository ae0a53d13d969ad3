#include "schedule/ringing_session.h"

#include "core/main_window.h"

RingingSession& ringing_session(MainWindow& window) {
    auto* session = window.findChild<RingingSession*>(QString(), Qt::FindDirectChildrenOnly);
    if (!session) session = new RingingSession(&window);
    return *session;
}
