#pragma once

#include <QList>
#include <QString>

class MainWindow;

// One row of a timetable as the database gives it: its time of day, its bell entry
// and the weekdays it rings on, as Weekday numbers (1 = Sunday … 7 = Saturday).
struct TimetableRow {
    QString time;
    QString bell;
    QList<int> days{1, 2, 3, 4, 5, 6, 7};
};

// Puts the rows into the timetable arrays and the main grid, in the given order.
void set_timetable(MainWindow& window, const QList<TimetableRow>& rows);
