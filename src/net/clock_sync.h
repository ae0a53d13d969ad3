#pragma once

#include <QCoroTask>

struct PlatformServices;

// Sets the machine's clock from the Date header of http://<time_page_host>/special/time/:
// the header's time taken as GMT, plus 8 hours, plus the whole seconds the
// answer took, set as the local date and time. 1 when a time was obtained and
// handed to the clock, 0 otherwise; nothing is shown either way. The request
// runs without blocking.
QCoro::Task<int> sync_clock(PlatformServices& services);
