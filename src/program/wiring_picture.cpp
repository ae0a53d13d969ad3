/*
 * Paints a fixed wiring diagram of boxes, wires, a relay coil and contact, terminals and notes,
 * all placed on a 703×440 canvas that paintEvent scales to the widget's size. Each helper in the
 * anonymous namespace sets the pen and the font or brush that it uses before it draws.
 */
#include "program/wiring_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The picture is laid out on this canvas and scaled to the widget.
constexpr QSizeF canvas(703, 440);

const QColor live_colour(0xc0, 0x28, 0x28);
const QColor neutral_colour(0x24, 0x4c, 0xb0);
const QColor audio_colour(0x1e, 0x8c, 0x3c);
const QColor signal_colour(0x50, 0x50, 0x50);

void draw_box(QPainter& p, const QRectF& box, const QString& title, const QColor& fill) {
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    p.setBrush(fill);
    p.drawRoundedRect(box, 8, 8);
    QFont font = p.font();
    font.setPixelSize(18);
    font.setBold(true);
    p.setFont(font);
    // The title sits 8 canvas units below the box's top edge and is centred across its width.
    p.drawText(box.adjusted(0, 8, 0, 0), Qt::AlignHCenter | Qt::AlignTop, title);
}

void draw_wire(QPainter& p, const QColor& colour, const QList<QPointF>& points) {
    p.setPen(QPen(colour, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void draw_terminal(QPainter& p, const QPointF& at) {
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(Qt::white);
    p.drawEllipse(at, 5, 5);
}

// The point is the left end of the text's baseline, not a box, so each note is placed by where its
// baseline falls.
void draw_note(QPainter& p, const QPointF& at, const QString& text, const QColor& colour,
               int pixels = 14) {
    QFont font = p.font();
    font.setPixelSize(pixels);
    font.setBold(false);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(at, text);
}

}  // namespace

WiringPicture::WiringPicture(QWidget* parent) : QWidget(parent) {}

void WiringPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(0xfb, 0xfb, 0xf6));
    // x and y are scaled separately, so the picture stretches to the widget's shape. A 351.5×220
    // widget halves both, while a wider one turns circles into ellipses. Font pixel sizes scale
    // with the picture.
    p.scale(width() / canvas.width(), height() / canvas.height());

    const QRectF pc(30, 40, 170, 130);
    const QRectF amplifier(500, 40, 170, 130);
    const QRectF relay(250, 210, 200, 150);
    const QRectF mains(30, 290, 140, 110);
    draw_box(p, pc, QStringLiteral("电脑"), QColor(0xe4, 0xec, 0xf8));
    draw_box(p, amplifier, QStringLiteral("功放"), QColor(0xf3, 0xe6, 0xd4));
    draw_box(p, relay, QStringLiteral("串口继电器"), QColor(0xe6, 0xf2, 0xe4));
    draw_box(p, mains, QStringLiteral("220V 市电"), QColor(0xf8, 0xe0, 0xe0));

    // Sound: the PC's output into the amplifier's input, and on to the speakers.
    draw_wire(p, audio_colour, {{200, 95}, {500, 95}});
    draw_note(p, {300, 87}, QStringLiteral("音频线"), audio_colour);
    draw_note(p, {120, 120}, QStringLiteral("声卡输出"), signal_colour, 13);
    draw_note(p, {508, 120}, QStringLiteral("音频输入"), signal_colour, 13);
    draw_wire(p, audio_colour, {{585, 40}, {585, 14}, {650, 14}});
    draw_note(p, {600, 30}, QStringLiteral("至音箱"), audio_colour);

    // The serial port drives the relay's coil.
    const QRectF coil(268, 255, 56, 40);
    // The serial wire leaves the PC box's bottom edge (40+130 = 170) and meets the coil's left
    // side at its mid-height (255+40/2 = 275).
    draw_wire(p, signal_colour, {{115, 170}, {115, 275}, {coil.left(), 275}});
    draw_note(p, {122, 230}, QStringLiteral("串口线 (COM)"), signal_colour);
    p.setPen(QPen(Qt::black, 2));
    p.setBrush(QColor(0xff, 0xf4, 0xc0));
    p.drawRect(coil);
    draw_note(p, {coil.left() + 14, coil.bottom() - 14}, QStringLiteral("线圈"), Qt::black, 13);

    // The contact: open while the coil is off.
    const QPointF contact_in(370, 320);
    const QPointF contact_out(430, 320);
    p.setPen(QPen(Qt::black, 3, Qt::SolidLine, Qt::RoundCap));
    // The blade tilts up from contact_in to (424, 300) and stops short of contact_out, which shows
    // the contact open.
    p.drawLine(contact_in, QPointF(424, 300));
    p.setPen(QPen(Qt::black, 1.5, Qt::DashLine));
    // The dashed link runs from the coil's right edge (268+56 = 324) at mid-height across to x
    // 398, then down to y 309, close to where the blade passes at that x.
    p.drawLine(QPointF(coil.right(), 275), QPointF(398, 275));
    p.drawLine(QPointF(398, 275), QPointF(398, 309));
    draw_terminal(p, contact_in);
    draw_terminal(p, contact_out);
    draw_note(p, {350, 350}, QStringLiteral("常开触点"), Qt::black, 13);

    // Mains: the live wire runs through the contact, the neutral straight on.
    draw_wire(p, live_colour, {{170, 320}, contact_in});
    // The switched live runs from contact_out across to x 555, then up to the amplifier box's
    // bottom edge (40+130 = 170).
    draw_wire(p, live_colour, {contact_out, {555, 320}, {555, 170}});
    // The neutral starts at the mains box's right edge (30+140 = 170), runs at y 380 and climbs at
    // x 615 to the amplifier box.
    draw_wire(p, neutral_colour, {{170, 380}, {615, 380}, {615, 170}});
    draw_terminal(p, {555, 170});
    draw_terminal(p, {615, 170});
    draw_note(p, {180, 312}, QStringLiteral("火线 L"), live_colour);
    draw_note(p, {180, 372}, QStringLiteral("零线 N"), neutral_colour);
    draw_note(p, {530, 160}, QStringLiteral("电源输入"), signal_colour, 13);

    // The baseline at 428 puts this line just inside the canvas's bottom edge at 440.
    draw_note(p, {150, 428},
              QStringLiteral("继电器吸合，功放通电；继电器释放，功放断电。"),
              QColor(0x20, 0x20, 0x20), 16);
}
