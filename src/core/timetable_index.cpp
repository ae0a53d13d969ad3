/*
 * Indexes timetable rows by the second of day they ring, using a counting sort. rebuild counts the
 * rows per second, turns those counts into start offsets, then places row numbers at those
 * offsets. rows_between returns a slice of the result.
 */
#include "core/timetable_index.h"

#include "platform/date_time_text.h"

#include <algorithm>

void TimetableIndex::rebuild(const TextArray& times) {
    std::vector<int> second_of_row(times.size() + 1, -1);
    starts_.assign(seconds_per_day + 1, 0);
    for (int row = 1; row <= times.size(); ++row) {
        const QTime time = date_time_text::parse_time(times.at(row));
        if (!time.isValid()) continue;
        second_of_row[row] = time.msecsSinceStartOfDay() / 1000;
        // Each count is stored one slot later, so the prefix sum below yields start offsets. For
        // example, rows at seconds 5, 5 and 7 give starts_[5] = 0, starts_[6] = 2 and starts_[8] =
        // 3.
        ++starts_[second_of_row[row] + 1];
    }
    for (int second = 0; second < seconds_per_day; ++second)
        starts_[second + 1] += starts_[second];
    rows_.assign(starts_.back(), 0);
    // next[s] is the next free slot for second s.
    std::vector<int> next(starts_.begin(), starts_.end() - 1);
    for (int row = 1; row <= times.size(); ++row)
        if (second_of_row[row] >= 0) rows_[next[second_of_row[row]]++] = row;
}

void TimetableIndex::clear() {
    rows_.clear();
    starts_.clear();
}

std::span<const int> TimetableIndex::rows_between(int first, int last) const {
    first = std::max(first, 0);
    last = std::min(last, seconds_per_day - 1);
    // Before any rebuild, or after clear, there are no rows.
    if (starts_.empty() || first > last) return {};
    return std::span<const int>(rows_).subspan(starts_[first], starts_[last + 1] - starts_[first]);
}
