#pragma once

#include <QDateEdit>

// The date cell's editor. A date typed whole, "2026-03-01" or "2026/3/1", is the
// date that was typed: a separator after a section that was filled and left by
// itself goes nowhere, and "/" and "." separate as "-" does. Without this, the
// "-" after "2026" would skip the month that the year had already moved to.
class TypedDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TypedDateEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The last digit filled a section and moved on to the next one.
    bool moved_on_by_itself_ = false;
};
