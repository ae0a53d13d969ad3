#include "core/close_after_save.h"

#include "core/main_window.h"
#include "core/platform_services.h"

#include <QCloseEvent>

void CloseAfterSave::close_event(QCloseEvent* event, bool modified,
                                 const std::function<void()>& save) {
    if (saved_) {
        event->accept();
        return;
    }
    // A window taking no input (a save waits, a chooser is open) takes no closing either.
    event->ignore();
    if (!window_.isEnabled()) return;
    if (!modified) {
        event->accept();
        return;
    }
    if (main_.services().message_boxes.ok_cancel(&window_, QStringLiteral("是否确定修改!!!"))) {
        in_close_event_ = true;
        save();
        in_close_event_ = false;
        if (saved_) event->accept();
        return;
    }
    main_.reload();
    event->accept();
}

void CloseAfterSave::stored() {
    main_.reload();
    saved_ = true;
    // Stored at once, the close under way ends with it.
    if (!in_close_event_) window_.close();
}
