#include "platform/pinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QList>
#include <memory>
#include <mutex>

namespace pinyin {

namespace {

constexpr char to_latin_id[] = "Han-Latin; Latin-ASCII";

std::unique_ptr<icu::Transliterator> make_to_latin(UErrorCode& status) {
    // ICU builds the tables again for each caller that comes before the first has
    // finished: one at a time, the later ones find them ready.
    static std::mutex building;
    std::lock_guard lock(building);
    return std::unique_ptr<icu::Transliterator>(
        icu::Transliterator::createInstance(to_latin_id, UTRANS_FORWARD, status));
}

bool is_ascii_letter_or_digit(char32_t c) {
    return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
}

// Keeps the letters and digits of a Latin spelling, in lower case.
void append_plain(QString& out, const icu::UnicodeString& latin) {
    for (int32_t i = 0; i < latin.length(); ++i) {
        const char16_t c = latin.charAt(i);
        if (is_ascii_letter_or_digit(c)) out += QChar(c).toLower();
    }
}

}  // namespace

QString of(const QString& text) {
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::Transliterator> to_latin = make_to_latin(status);
    QString out;
    for (const char32_t c : text.toUcs4()) {
        if (is_ascii_letter_or_digit(c)) {
            out += QChar(static_cast<char16_t>(c)).toLower();
            continue;
        }
        if (U_FAILURE(status)) continue;
        // One character at a time: the transliterator would otherwise pick a
        // reading from the neighbouring characters.
        icu::UnicodeString one(static_cast<UChar32>(c));
        to_latin->transliterate(one);
        append_plain(out, one);
    }
    return out;
}

void prepare() {
    UErrorCode status = U_ZERO_ERROR;
    make_to_latin(status);  // ICU keeps the tables it built for the next one
}

}  // namespace pinyin
