#pragma once

#include <QString>

// The repeat count of the speech window, as its edit box holds it.
namespace speech_count {

// The count after one step of its arrows (+1 up, -1 down). A count below 1
// stays as it is; a step that would reach 0 gives "1". A fraction is kept and
// written without trailing zeros: "1.5" down gives "0.5".
QString stepped(const QString& count, int step);

}  // namespace speech_count
