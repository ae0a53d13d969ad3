/*
 * Two auto-repeating arrow buttons stacked with no margin or spacing. Each click becomes a stepped
 * signal of +1 or -1.
 */
#include "core/up_down_arrows.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton* arrow(QWidget* parent, Qt::ArrowType type) {
    auto* button = new QToolButton(parent);
    button->setArrowType(type);
    button->setAutoRepeat(true);
    // Clicking an arrow leaves keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    return button;
}

}  // namespace

UpDownArrows::UpDownArrows(QWidget* parent)
    : QWidget(parent), up_(arrow(this, Qt::UpArrow)), down_(arrow(this, Qt::DownArrow)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(up_);
    layout->addWidget(down_);
    connect(up_, &QToolButton::clicked, this, [this] { Q_EMIT stepped(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
}
