#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM and SIGINT into a call on the GUI thread (a signal handler may
// only write a byte; the event loop reads it).
class TerminationSignal : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignal(std::function<void()> on_terminate, QObject* parent = nullptr);
    ~TerminationSignal() override;

private:
    std::function<void()> on_terminate_;
    QSocketNotifier* notifier_ = nullptr;
};
