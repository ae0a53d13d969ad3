#include "platform/pinyin.h"

#include <gtest/gtest.h>

TEST(Pinyin, FirstReadingOfEachCharacterInLowerCaseAscii) {
    const struct {
        const char* text;
        const char* pinyin;
    } cases[] = {
        {"北京", "beijing"},
        {"", ""},
        // Each character on its own: 重 gives its first reading, not the one 重庆 would suggest.
        {"重庆", "zhongqing"},
        {"绿", "lu"},         // no ü or tone marks
        {"𠀀", "he"},         // outside the basic plane
        {"Ab 1", "ab1"},      // Latin letters and digits stand for themselves; blanks go
        {"西安·&?", "xian"},  // characters without a reading give nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(pinyin::of(QString::fromUtf8(c.text)), QString::fromUtf8(c.pinyin)) << c.text;
}
