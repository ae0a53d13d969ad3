#pragma once

#include <QObject>

class MainWindow;

// What the ringing engine keeps between events besides ProgramState: the number
// of the entry rung last, so that the pending steps of an earlier entry know
// they have been superseded.
class RingingSession : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    quint64 entry_ticket = 0;
};

RingingSession& ringing_session(MainWindow& window);
