#pragma once

#include <QWidget>

class QToolButton;

// A spinner without a box of its own: an up and a down arrow beside the edit
// box whose number it steps. What a step does is the owner's business.
class UpDownArrows : public QWidget {
    Q_OBJECT
public:
    explicit UpDownArrows(QWidget* parent = nullptr);

    QToolButton* up() const { return up_; }
    QToolButton* down() const { return down_; }

Q_SIGNALS:
    // +1 for the up arrow, -1 for the down arrow; held down, an arrow repeats.
    void stepped(int step);

private:
    QToolButton* up_;
    QToolButton* down_;
};
