/*
 * Reads and raises RLIMIT_NOFILE, the soft limit on open descriptors. If raising it fails, the
 * unchanged soft limit is returned.
 */
#include "platform/descriptor_limit.h"

#include <sys/resource.h>

#include <climits>

long raise_descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    return static_cast<long>(limit.rlim_cur);
}

long descriptor_limit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return -1;
    // An unlimited soft limit reads as LONG_MAX, so callers compare it as a plain number.
    return limit.rlim_cur == RLIM_INFINITY ? LONG_MAX : static_cast<long>(limit.rlim_cur);
}
