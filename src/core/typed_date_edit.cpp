#include "core/typed_date_edit.h"

#include <QKeyEvent>

namespace {

bool is_separator(const QString& typed) { return typed == u"-" || typed == u"/" || typed == u"."; }

}  // namespace

TypedDateEdit::TypedDateEdit(QWidget* parent) : QDateEdit(parent) {
    setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    setCalendarPopup(true);
}

void TypedDateEdit::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    if (is_separator(typed)) {
        event->accept();
        // On to the next section, as a separator of the format does; the last
        // section has no next one, and there a separator changes nothing.
        if (!moved_on_by_itself_ && currentSectionIndex() + 1 < sectionCount())
            focusNextPrevChild(true);
        moved_on_by_itself_ = false;
        return;
    }
    const int section = currentSectionIndex();
    QDateEdit::keyPressEvent(event);
    moved_on_by_itself_ =
        typed.size() == 1 && typed.front().isDigit() && currentSectionIndex() == section + 1;
}
