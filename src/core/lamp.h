#pragma once

#include <QWidget>

// A round indicator lamp whose colour is a Windows colour value (65280 green, 0 black).
// It paints itself, so skins never recolour it.
class Lamp : public QWidget {
    Q_OBJECT
public:
    explicit Lamp(QWidget* parent = nullptr);
    int colour() const { return colour_; }
    void set_colour(int windows_colour_value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int colour_ = 0;
};
