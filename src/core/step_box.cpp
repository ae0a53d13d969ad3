/*
 * A spin box whose value is only its line-edit text. Stepping and the arrow states read a number
 * from that text with text::to_integer. Typing is limited to ASCII digits.
 */
#include "core/step_box.h"

#include <QLineEdit>
#include <algorithm>

#include "platform/text.h"

StepBox::StepBox(QWidget* parent) : QAbstractSpinBox(parent) {
    connect(lineEdit(), &QLineEdit::textChanged, this, &StepBox::text_changed);
}

void StepBox::set_text(const QString& text) { lineEdit()->setText(text); }

void StepBox::set_range(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
}

void StepBox::set_typing_allowed(bool allowed) { lineEdit()->setReadOnly(!allowed); }

void StepBox::stepBy(int steps) {
    // Widened to qint64 so that adding steps cannot overflow before the clamp. For example "100"
    // stepped by 1 in the range 0 to 100 gives 101, which is clamped to 100.
    const qint64 number = qint64(text::to_integer(text())) + steps;
    set_text(QString::number(std::clamp<qint64>(number, minimum_, maximum_)));
}

QAbstractSpinBox::StepEnabled StepBox::stepEnabled() const {
    // A disabled box disables both arrows.
    if (!isEnabled()) return StepNone;
    const int number = text::to_integer(text());
    StepEnabled enabled = StepNone;
    if (number < maximum_) enabled |= StepUpEnabled;
    if (number > minimum_) enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State StepBox::validate(QString& input, int&) const {
    for (const QChar c : input)
        if (!c.isDigit() || c.unicode() > 127) return QValidator::Invalid;
    return QValidator::Acceptable;
}
