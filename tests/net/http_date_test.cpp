/*
 * Checks parse_http_date against a table of Date header texts. Each case gives either the UTC
 * moment expected, printed as yyyy-MM-dd HH:mm:ss, or an empty text when the header must be
 * refused. The cases cover the exact GMT suffix, the spelling and case of the month, years from
 * 2009 to 5000, the ranges of day and time, the count of parts, and days that do not exist.
 */
#include "net/http_date.h"

#include <gtest/gtest.h>

namespace {

struct DateCase {
    const char* header;
    const char* moment;  // "yyyy-MM-dd HH:mm:ss" in UTC, or "" when refused
};

class HttpDate : public ::testing::TestWithParam<DateCase> {};

TEST_P(HttpDate, ReadsOrRefuses) {
    const DateCase& c = GetParam();
    const std::optional<QDateTime> moment = parse_http_date(QString::fromUtf8(c.header));
    if (QByteArray(c.moment).isEmpty()) {
        // The streamed message is built only when the expectation fails, that is when a value is
        // present, so the dereference is reached only then and shows the moment that was wrongly
        // accepted.
        EXPECT_FALSE(moment.has_value()) << moment->toString(Qt::ISODate).toStdString();
        return;
    }
    ASSERT_TRUE(moment.has_value());
    // Checked apart from the text, because the formatted text alone would not show which time spec
    // the moment carries.
    EXPECT_EQ(moment->timeSpec(), Qt::UTC);
    EXPECT_EQ(moment->toString("yyyy-MM-dd HH:mm:ss"), c.moment);
}

// A one-digit day or hour is accepted, as in "x 3 Jan 2020 1:02:03 GMT", while a lowercase "gmt",
// a trailing blank or a missing weekday part is refused.
INSTANTIATE_TEST_SUITE_P(
    Headers, HttpDate,
    ::testing::Values(DateCase{"Tue, 03 Mar 2015 01:02:03 GMT", "2015-03-03 01:02:03"},
                      DateCase{"Tue, 03 Mar 2015 01:02:03 UTC", ""},
                      DateCase{"Tue, 03 Mar 2015 01:02:03 gmt", ""},
                      DateCase{"Tue, 03 Mar 2008 01:02:03 GMT", ""},
                      DateCase{"Tue, 03 Mar 2009 01:02:03 GMT", "2009-03-03 01:02:03"},
                      DateCase{"Tue, 03 Mar 5000 01:02:03 GMT", "5000-03-03 01:02:03"},
                      DateCase{"Tue, 03 Mar 5001 01:02:03 GMT", ""},
                      DateCase{"Tue, 03 MAR 2015 01:02:03 GMT", ""},
                      DateCase{"Tue, 03 March 2015 01:02:03 GMT", ""},
                      DateCase{"Tue, 00 Mar 2015 01:02:03 GMT", ""},
                      DateCase{"Tue, 32 Mar 2015 01:02:03 GMT", ""},
                      DateCase{"Tue, 31 Dec 2015 23:59:59 GMT", "2015-12-31 23:59:59"},
                      DateCase{"Tue,  03 Mar 2015 01:02:03 GMT", ""},  // two blanks: seven parts
                      DateCase{"03 Mar 2015 01:02:03 GMT", ""},
                      DateCase{"Tue, 03 Mar 2015 01:02:03 GMT ", ""}, DateCase{"", ""},
                      DateCase{"星期二 03 Mar 2015 01:02:03 GMT",
                               "2015-03-03 01:02:03"},  // weekday not looked at
                      DateCase{"x 3 Jan 2020 1:02:03 GMT", "2020-01-03 01:02:03"},
                      // Passes the checks but names no real moment: the clock is left alone.
                      DateCase{"Thu, 31 Apr 2015 01:02:03 GMT", ""},
                      DateCase{"Sun, 29 Feb 2015 01:02:03 GMT", ""},
                      DateCase{"Tue, 03 Mar 2015 25:00:00 GMT", ""},
                      DateCase{"Tue, 03 Mar 2015 noon GMT", ""},
                      DateCase{"Sat, 29 Feb 2020 01:02:03 GMT", "2020-02-29 01:02:03"}));

}  // namespace
