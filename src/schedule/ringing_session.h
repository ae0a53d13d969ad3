#pragma once

#include <QDateTime>
#include <QObject>

class MainWindow;

// What the ringing engine keeps between events besides ProgramState: the number
// of the entry rung last, so that the pending steps of an earlier entry know
// they have been superseded, whether that entry has yet to set its own
// switch-off time, and the second the tick was handed last.
class RingingSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    quint64 entry_ticket = 0;
    // While set, amp_off_time still belongs to a bell that the entry has stopped.
    bool entry_settling = false;
    QDateTime handled_second;
};

RingingSession& ringing_session(MainWindow& window);
