/*
 * Paints Lamp as a grey-outlined circle filled with its stored Windows colour; set_colour stores
 * the value and asks for a repaint.
 */
#include "core/lamp.h"

#include "platform/windows_colour.h"

#include <QPainter>

Lamp::Lamp(QWidget* parent) : QWidget(parent) {}

void Lamp::set_colour(int windows_colour_value) {
    colour_ = windows_colour_value;
    update();
}

void Lamp::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::darkGray, 1));
    painter.setBrush(windows_colour::to_qcolor(colour_));
    // The largest centred circle, 2 pixels smaller so the pen stays inside: a 30×20 lamp gives
    // side 18 at (6, 1).
    const int side = qMin(width(), height()) - 2;
    painter.drawEllipse(QRect((width() - side) / 2, (height() - side) / 2, side, side));
}
