#pragma once

#include <QCalendarWidget>

// A month view whose days carry their Chinese lunar dates beneath the day of
// the month.
class LunarMonthView : public QCalendarWidget {
    Q_OBJECT
public:
    explicit LunarMonthView(QWidget* parent = nullptr);

protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override;
};
