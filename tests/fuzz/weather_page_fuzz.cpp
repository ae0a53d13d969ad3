// The forecast cut out of a weather page.

#include "sound/weather_page.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray page(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    weather_page::chinese_runs(page);
    weather_page::temperatures(page);
    weather_page::forecast_line(page);
    return 0;
}
