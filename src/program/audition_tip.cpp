/*
 * Shows a fixed tooltip next to the pointer whenever the mouse moves over 异形框2, through an event
 * filter that the button owns.
 */
#include "program/audition_tip.h"

#include "core/main_window.h"

#include <QMouseEvent>
#include <QToolTip>

namespace {

class AuditionTip final : public QObject {
public:
    // The button is the filter's parent, so the filter is deleted together with the button.
    explicit AuditionTip(QWidget* button) : QObject(button), button_(button) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseMove) {
            const auto* move = static_cast<QMouseEvent*>(event);
            QToolTip::showText(move->globalPosition().toPoint(),
                               QStringLiteral("选中表中铃声,可试听"), button_);
        }
        // The event always passes on unchanged, so the button still gets its moves and the filter
        // only adds the tip.
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* button_;
};

}  // namespace

void wire_audition_tip(MainWindow& window) {
    QWidget* button = window.ui.异形框2;
    // Moves without a pressed button reach the button only while it tracks the mouse.
    button->setMouseTracking(true);
    button->installEventFilter(new AuditionTip(button));
}
