#pragma once

#include <QString>

namespace pinyin {

// The pinyin of each character's first reading, character by character, in
// lower-case ASCII letters without tone marks or blanks: 北京 gives "beijing".
// Latin letters and digits stand for themselves (lower case); a character
// without a reading (punctuation, blanks) gives nothing.
QString of(const QString& text);

}  // namespace pinyin
