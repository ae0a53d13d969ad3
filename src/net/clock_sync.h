#pragma once

#include <QCoroTask>
#include <QObject>

struct PlatformServices;

// The web clock sync: sets the machine's clock from the Date header of
// http://<time_page_host>/special/time/, the header's time taken as GMT, plus 8
// hours, plus the whole seconds the answer took, as the local date and time.
// Nothing is shown either way. One sync runs at a time.
class WebClockSync final : public QObject {
public:
    explicit WebClockSync(PlatformServices& services, QObject* parent = nullptr)
        : QObject(parent), services_(services) {}

    // 1 when a time was obtained and handed to the clock, 0 otherwise. A call
    // while a sync runs does nothing and gives 0 at once: a second answer would
    // be measured against a clock the first one is setting. The request runs
    // without blocking; with this object destroyed first it is never resumed.
    QCoro::Task<int> sync();

private:
    PlatformServices& services_;
    bool running_ = false;
};
