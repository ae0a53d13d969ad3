#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

// A relay board on the master side of a pseudo-terminal: switches on at its on
// frame and off at its off frame, and answers its query frame with the reply of
// its state, one byte per write. The program's serial port opens slave_path().
class RelayBoard : public QObject {
public:
    struct Frames {
        QByteArray on, off, query, on_reply, off_reply;
    };

    explicit RelayBoard(Frames frames);
    ~RelayBoard() override;

    QString slave_path() const { return slave_path_; }
    void unplug();

    bool on = false;
    QByteArray received;  // every byte the port sent, in order
    int replies = 0;      // reply bytes written

private:
    void read();
    void answer(QByteArray reply);

    Frames frames_;
    int master_ = -1;
    int slave_ = -1;
    QString slave_path_;
    QSocketNotifier* notifier_ = nullptr;
    QByteArray frame_;
};
