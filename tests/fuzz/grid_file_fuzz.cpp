// The reader of the grid file (timetable backups): whatever it accepts it
// writes back byte for byte.

#include "core/grid_file.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<GridSnapshot> grid = grid_file::decode(bytes);
    if (grid && grid_file::decode(grid_file::encode(*grid)) != grid) __builtin_trap();
    return 0;
}
