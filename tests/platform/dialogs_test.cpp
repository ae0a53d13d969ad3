/*
 * Checks that file_dialog_filter turns Windows "description|patterns" pairs into Qt name filters,
 * adding the other letter cases of each extension.
 */
#include "platform/dialogs.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

// A mixed-case *.Mp4 gains both *.mp4 and *.MP4, *.* is left alone, and an empty filter stays
// empty.
TEST(FileDialogFilter, WindowsFiltersMatchWhateverTheLetterCase) {
    const struct {
        QString windows;
        QString qt;
    } cases[] = {
        {u"音乐文件|*.MP3;*.wav|电影文件|*.Mp4"_s,
         u"音乐文件 (*.MP3 *.mp3 *.wav *.WAV);;电影文件 (*.Mp4 *.mp4 *.MP4)"_s},
        {u"全部|*.*"_s, u"全部 (*.*)"_s},
        {u""_s, u""_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(file_dialog_filter(c.windows), c.qt) << c.windows.toStdString();
}
