#pragma once

#include <QAbstractSpinBox>

// An edit box with up/down arrows that step its number within a range. It shows
// whatever text it is given (a stored value stands as it was stored, even empty
// or out of range); the user may type only digits, or nothing at all when typing
// is switched off.
class StepBox : public QAbstractSpinBox {
    Q_OBJECT
public:
    explicit StepBox(QWidget* parent = nullptr);

    void set_text(const QString& text);
    void set_range(int minimum, int maximum);
    void set_typing_allowed(bool allowed);

    // The number of the text plus `steps`, kept within the range.
    void stepBy(int steps) override;

Q_SIGNALS:
    // Every change of the text: a step, typing, or set_text.
    void text_changed(const QString& text);

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    int minimum_ = 0;
    int maximum_ = 100;
};
