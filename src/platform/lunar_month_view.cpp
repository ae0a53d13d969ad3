/*
 * Draws each day cell of a Chinese-locale month view itself: the Gregorian day in bold in the
 * upper part of the cell and the lunar label smaller beneath it, coloured by selection, by weekend
 * and by whether the day belongs to the month shown.
 */
#include "platform/lunar_month_view.h"

#include "platform/lunar_date.h"

#include <QPainter>

LunarMonthView::LunarMonthView(QWidget* parent) : QCalendarWidget(parent) {
    setLocale(QLocale(QLocale::Chinese, QLocale::China));
    setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    setHorizontalHeaderFormat(QCalendarWidget::SingleLetterDayNames);
    setGridVisible(true);
}

void LunarMonthView::paintCell(QPainter* painter, const QRect& rect, QDate date) const {
    painter->save();
    const bool selected = date == selectedDate();
    const bool shown_month = date.month() == monthShown() && date.year() == yearShown();
    if (selected) painter->fillRect(rect.adjusted(1, 1, -1, -1), palette().highlight());

    QColor day_colour = palette().color(shown_month ? QPalette::Active : QPalette::Disabled,
                                        QPalette::Text);
    // Qt numbers Monday 1 through Sunday 7, so Saturday and Sunday are the days from 6 up.
    const bool weekend = date.dayOfWeek() >= Qt::Saturday;
    if (weekend && shown_month) day_colour = QColor(0xc0, 0x20, 0x20);
    // Checked last, the selection colour wins over both the weekend red and the dimmed colour of
    // other months.
    if (selected) day_colour = palette().highlightedText().color();

    const LunarDate lunar = lunar_date(date);
    // The first day of a lunar month stands out: it names the month.
    const bool month_start = lunar.day == 1;
    QColor lunar_colour = month_start ? QColor(0xc0, 0x20, 0x20) : QColor(0x70, 0x70, 0x70);
    if (!shown_month) lunar_colour = palette().color(QPalette::Disabled, QPalette::Text);
    if (selected) lunar_colour = palette().highlightedText().color();

    QFont day_font = painter->font();
    day_font.setBold(true);
    QFont lunar_font = painter->font();
    lunar_font.setPointSizeF(lunar_font.pointSizeF() * 0.8);
    // The day gets the upper 11/20 of the cell: a 40-pixel-high cell gives it about 22 pixels, and
    // the lunar label the 18 below.
    const QRect upper(rect.left(), rect.top(), rect.width(), rect.height() * 11 / 20);
    const QRect lower(rect.left(), upper.bottom(), rect.width(), rect.bottom() - upper.bottom());

    painter->setFont(day_font);
    painter->setPen(day_colour);
    painter->drawText(upper, Qt::AlignHCenter | Qt::AlignBottom, QString::number(date.day()));
    painter->setFont(lunar_font);
    painter->setPen(lunar_colour);
    painter->drawText(lower, Qt::AlignHCenter | Qt::AlignTop, lunar_day_label(lunar));
    painter->restore();
}
