#include "platform/pinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <QList>
#include <memory>

namespace pinyin {

namespace {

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
    const std::unique_ptr<icu::Transliterator> to_latin(
        icu::Transliterator::createInstance("Han-Latin; Latin-ASCII", UTRANS_FORWARD, status));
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

}  // namespace pinyin
