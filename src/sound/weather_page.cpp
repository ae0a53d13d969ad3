/*
 * Extracts the forecast by position from raw GBK bytes, without parsing any HTML. chinese_runs and
 * temperatures each scan the page from left to right and collect matches that do not overlap.
 * forecast_line then picks fixed entries out of the two lists and joins them with GBK-encoded
 * literals. The result stays in GBK, and callers decode it.
 */
#include "sound/weather_page.h"

#include "platform/text.h"

namespace weather_page {

namespace {

// Compares as unsigned, because char may be signed, and bytes above 7Fh would then come out
// negative.
bool in_range(char byte, unsigned char low, unsigned char high) {
    const auto value = static_cast<unsigned char>(byte);
    return value >= low && value <= high;
}

bool is_digit(const QByteArray& page, qsizetype at) {
    return at < page.size() && in_range(page[at], '0', '9');
}

bool is_degree_sign(const QByteArray& page, qsizetype at) {
    return at + 1 < page.size() && page[at] == '\xA1' && page[at + 1] == '\xE6';
}

// Length of the temperature that starts at `at`, or 0. A leading minus is
// tried first and dropped when the rest does not match, as a regular
// expression engine backtracks.
qsizetype temperature_at(const QByteArray& page, qsizetype at) {
    const auto digits_and_sign = [&page](qsizetype from) -> qsizetype {
        if (!is_digit(page, from)) return 0;
        if (is_digit(page, from + 1) && is_degree_sign(page, from + 2)) return 4;
        if (is_degree_sign(page, from + 1)) return 3;
        return 0;
    };
    // Example: "-5℃" gives 1 + 3 = 4 bytes. With "-x", the match fails after the minus, so the
    // plain match is tried at the same position and gives 0.
    if (page[at] == '-') {
        if (const qsizetype rest = digits_and_sign(at + 1)) return 1 + rest;
    }
    return digits_and_sign(at);
}

}  // namespace

QList<QByteArray> chinese_runs(const QByteArray& page) {
    QList<QByteArray> runs;
    qsizetype at = 0;
    while (at < page.size()) {
        if (!in_range(page[at], 0xB0, 0xF7)) {
            ++at;
            continue;
        }
        qsizetype end = at + 1;
        while (end < page.size() && in_range(page[end], 0xA0, 0xFE)) ++end;
        runs.append(page.mid(at, end - at));
        at = end;
    }
    return runs;
}

QList<QByteArray> temperatures(const QByteArray& page) {
    QList<QByteArray> found;
    qsizetype at = 0;
    while (at < page.size()) {
        if (const qsizetype length = temperature_at(page, at)) {
            found.append(page.mid(at, length));
            at += length;
        } else {
            ++at;
        }
    }
    return found;
}

std::optional<QByteArray> forecast_line(const QByteArray& page) {
    const QList<QByteArray> h = chinese_runs(page);
    const QList<QByteArray> t = temperatures(page);
    // The picks reach H(14) and T(4), so shorter lists give nothing instead of indexing out of
    // range.
    if (h.size() < 14 || t.size() < 4) return std::nullopt;
    // Positions counted from 1.
    const auto H = [&h](int k) { return h[k - 1]; };
    const auto T = [&t](int k) { return t[k - 1]; };
    const auto gbk = [](const char* utf8) { return text::to_gbk(QString::fromUtf8(utf8)); };
    const QByteArray blank(" ");
    const QByteArray tilde = gbk("～");
    // Today pairs T(2)～T(1) and tomorrow T(4)～T(3), so each range puts the second temperature
    // first.
    return H(4) + gbk("  今天：") + H(5) + blank + T(2) + tilde + T(1) + blank + H(8) +
           gbk("   明天：") + H(11) + blank + T(4) + tilde + T(3) + blank + H(14);
}

}  // namespace weather_page
