#pragma once

#include <QByteArray>
#include <QList>
#include <optional>

// The forecast is cut out of the weather widget's page by match positions; the
// page is scanned byte by byte as GBK.
namespace weather_page {

// Every run of GB2312 Chinese text, left to right without overlap: one byte
// B0h..F7h followed by as many bytes A0h..FEh as possible.
QList<QByteArray> chinese_runs(const QByteArray& page);

// Every temperature, left to right without overlap: an optional minus sign,
// one or two digits and "℃" (A1h E6h).
QList<QByteArray> temperatures(const QByteArray& page);

// The line for today and tomorrow in GBK bytes, or nothing when the page has
// fewer than 14 runs or 4 temperatures.
std::optional<QByteArray> forecast_line(const QByteArray& page);

}  // namespace weather_page
