#include "core/timetable_index.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<int> list(std::span<const int> rows) { return {rows.begin(), rows.end()}; }

TEST(TimetableIndex, FindsTheRowsOfASecondOrOfARangeInRowOrder) {
    TextArray times;
    for (const char* time : {"08:00:00", "8:00", "", "24:00:00", "7:59:59", "23:59:59", "08:00:00",
                             "00:00:00", "0:00:60", "8点"})
        times.append(QString::fromUtf8(time));
    TimetableIndex index;
    index.rebuild(times);

    const int eight = 8 * 3600;
    struct Case {
        int first;
        int last;
        std::vector<int> rows;
    };
    const Case cases[] = {
        {eight, eight, {1, 2, 7}},         // one second, its rows in row order
        {eight - 1, eight, {5, 1, 2, 7}},  // by second first
        {eight + 1, 86399 - 1, {}},
        {0, 0, {8}},
        {86399, 90000, {6}},  // the day's end bounds a range
        {-50, 0, {8}},
        {eight, eight - 1, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(list(index.rows_between(c.first, c.last)), c.rows) << c.first << ".." << c.last;
    }

    // Loaded again with other rows: nothing of the old ones is left.
    TextArray fewer;
    fewer.append(QStringLiteral("12:00:00"));
    index.rebuild(fewer);
    EXPECT_TRUE(index.rows_at(eight).empty());
    EXPECT_EQ(list(index.rows_at(12 * 3600)), std::vector<int>{1});
    index.clear();
    EXPECT_TRUE(index.rows_between(0, 86399).empty());
}

}  // namespace
