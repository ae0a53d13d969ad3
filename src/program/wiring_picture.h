#pragma once

#include <QWidget>

// The wiring picture of WiringDiagramWindow: the PC's serial port drives the
// relay, whose contact switches the live wire of the amplifier's mains supply;
// the PC's sound output feeds the amplifier. Drawn to the widget's size.
class WiringPicture : public QWidget {
    Q_OBJECT
public:
    explicit WiringPicture(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
