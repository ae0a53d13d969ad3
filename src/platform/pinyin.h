#pragma once

#include <QString>

namespace pinyin {

// The pinyin of each character's first reading, character by character, in
// lower-case ASCII letters without tone marks or blanks: 北京 gives "beijing".
// Latin letters and digits stand for themselves (lower case); a character
// without a reading (punctuation, blanks) gives nothing.
QString of(const QString& text);

// Builds ICU's transliteration tables, which takes it a good part of a second
// the first time in a process; later conversions find them ready. Any thread.
void prepare();

}  // namespace pinyin
