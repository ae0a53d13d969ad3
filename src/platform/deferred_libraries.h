#pragma once

#include <QByteArray>

// libmpv and libespeak-ng are opened at their first use instead of at program
// start: loading libmpv with its codecs takes longer than the rest of the start
// together. deferred_libraries.cpp defines each of their functions that the
// program calls and forwards it to the library, opened on the first call; a
// function used for the first time needs a line there.
namespace deferred_libraries {

// Opens both now, on the calling thread, so that their first use finds them open.
void open_all();

// The folder libespeak-ng was loaded from (Debian keeps its data beside it).
QByteArray speech_library_folder();

}  // namespace deferred_libraries
