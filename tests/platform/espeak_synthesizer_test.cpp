#include "platform/espeak_synthesizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

namespace {

// A sink that keeps every piece.
EspeakSynthesizer::Sink into(std::vector<std::int16_t>& samples) {
    return [&samples](std::span<const std::int16_t> piece) {
        samples.insert(samples.end(), piece.begin(), piece.end());
        return true;
    };
}

// espeak-ng's output for the same text varies by a few milliseconds between calls.
bool about_as_long(std::size_t samples, std::size_t expected) {
    return std::abs(static_cast<double>(samples) - static_cast<double>(expected)) <
           0.02 * static_cast<double>(expected);
}

}  // namespace

TEST(EspeakSynthesizer, ReadsChineseAsMandarinNotAsSpelledPinyin) {
    EspeakSynthesizer synthesizer;
    ASSERT_TRUE(synthesizer.ready());
    // A voice that does not know Chinese switches to English for the pinyin
    // spelling of each character, which shows as "(en)" in the phonemes.
    for (const QString& text : {QStringLiteral("今天天气晴，最高气温十五度"),
                                QStringLiteral("现在时间08:30，请同学们上课"),
                                QStringLiteral("下面开始播报天气预报：晴转多云")}) {
        const QString phonemes = synthesizer.phonemes(text);
        EXPECT_FALSE(phonemes.isEmpty()) << text.toStdString();
        EXPECT_FALSE(phonemes.contains(QStringLiteral("(en)")))
            << text.toStdString() << " -> " << phonemes.toStdString();
    }
    // 今天 begins with the Mandarin affricate of "jin", not English "dʒ".
    EXPECT_TRUE(synthesizer.phonemes(QStringLiteral("今天")).startsWith(QStringLiteral("tɕ")));
}

TEST(EspeakSynthesizer, CancellingStopsEarlyAndLeavesTheEngineUsable) {
    EspeakSynthesizer synthesizer;
    ASSERT_TRUE(synthesizer.ready());
    const QString text = QStringLiteral("今天天气晴，最高气温十五度。").repeated(6);

    std::vector<std::int16_t> full;
    ASSERT_TRUE(synthesizer.synthesize(text, into(full)));

    std::vector<std::int16_t> cut;
    int asked = 0;
    EXPECT_FALSE(synthesizer.synthesize(text, [&](std::span<const std::int16_t> piece) {
        cut.insert(cut.end(), piece.begin(), piece.end());
        return ++asked < 2;
    }));
    EXPECT_LT(cut.size(), full.size() / 4);

    std::vector<std::int16_t> again;
    ASSERT_TRUE(synthesizer.synthesize(text, into(again)));
    EXPECT_PRED2(about_as_long, again.size(), full.size());
}

TEST(EspeakSynthesizer, InstancesShareTheOneLibraryEngine) {
    const QString text = QStringLiteral("最高气温十五度");
    std::vector<std::int16_t> reference;
    {
        EspeakSynthesizer first;
        ASSERT_TRUE(first.synthesize(text, into(reference)));
    }
    // Still there after its first user has gone, and usable from two threads at once.
    EspeakSynthesizer a;
    EspeakSynthesizer b;
    ASSERT_TRUE(a.ready() && b.ready());
    std::vector<std::int16_t> from_a;
    std::vector<std::int16_t> from_b;
    bool a_ok = true;
    bool b_ok = true;
    std::thread other([&] {
        for (int i = 0; i < 5 && b_ok; ++i) b_ok = b.synthesize(text, into(from_b));
    });
    for (int i = 0; i < 5 && a_ok; ++i) a_ok = a.synthesize(text, into(from_a));
    other.join();
    EXPECT_TRUE(a_ok && b_ok);
    EXPECT_PRED2(about_as_long, from_a.size(), reference.size() * 5);
    EXPECT_PRED2(about_as_long, from_b.size(), reference.size() * 5);
}

// A long text comes out in short pieces while it is spoken, not as one block at
// the end, so that a caller can write it away as it comes.
TEST(EspeakSynthesizer, TheSoundComesInShortPiecesAsItIsSpoken) {
    EspeakSynthesizer synthesizer;
    ASSERT_TRUE(synthesizer.ready());
    const QString text = QStringLiteral("今天天气晴，最高气温十五度。").repeated(20);
    std::vector<std::int16_t> whole;
    std::size_t pieces = 0;
    std::size_t longest = 0;
    ASSERT_TRUE(synthesizer.synthesize(text, [&](std::span<const std::int16_t> piece) {
        ++pieces;
        longest = std::max(longest, piece.size());
        whole.insert(whole.end(), piece.begin(), piece.end());
        return true;
    }));
    const auto second = static_cast<std::size_t>(synthesizer.sample_rate());
    EXPECT_GT(whole.size(), 30 * second);
    EXPECT_LE(longest, second);
    EXPECT_GT(pieces, whole.size() / second);
}
