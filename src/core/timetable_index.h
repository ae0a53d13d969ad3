#pragma once

#include "core/text_array.h"

#include <span>
#include <vector>

// The timetable's rows by the second of the day at which they ring. It is made
// whenever the rows are loaded, so that a tick finds its rows without reading
// every row's time text.
class TimetableIndex {
public:
    static constexpr int seconds_per_day = 24 * 60 * 60;

    // Rows whose time text is no time of day are left out: they never ring.
    void rebuild(const TextArray& times);
    void clear();

    // The rows due in the seconds `first` to `last` of the day, both included:
    // by second, and in row order within a second.
    std::span<const int> rows_between(int first, int last) const;
    std::span<const int> rows_at(int second) const { return rows_between(second, second); }

private:
    std::vector<int> rows_;
    // starts_[s]: where the rows of second s begin in rows_; one more at the end.
    std::vector<int> starts_;
};
