#pragma once

#include <functional>

// Runs the event loop until `condition` holds or `limit_ms` has passed; returns
// whether it holds. A bound for real media, not a sleep: it returns as soon as it can.
bool wait_for(const std::function<bool()>& condition, int limit_ms = 5000);
