#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/text.h"

#include <QFile>
#include <QList>

namespace ini_file {

namespace {

// One line of the file as stored, its line break included, so that untouched
// lines are written back byte for byte.
struct Line {
    QByteArray bytes;
    QString text;  // decoded, without the line break
};

QList<Line> split_lines(const QByteArray& contents) {
    QList<Line> lines;
    qsizetype start = 0;
    while (start < contents.size()) {
        qsizetype end = contents.indexOf('\n', start);
        end = end < 0 ? contents.size() : end + 1;
        Line line;
        line.bytes = contents.mid(start, end - start);
        QByteArray body = line.bytes;
        while (body.endsWith('\n') || body.endsWith('\r')) body.chop(1);
        line.text = text::from_gbk(body);
        lines.append(line);
        start = end;
    }
    return lines;
}

std::optional<QString> section_name(const QString& line) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[')) return std::nullopt;
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0) return std::nullopt;
    return trimmed.mid(1, close - 1).trimmed();
}

bool same_name(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

std::optional<QString> key_of(const QString& line) {
    const qsizetype equals = line.indexOf(u'=');
    if (equals < 0) return std::nullopt;
    return line.left(equals).trimmed();
}

QString value_of(const QString& line) { return line.mid(line.indexOf(u'=') + 1).trimmed(); }

std::optional<QByteArray> read_bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// The bytes of a file about to be rewritten; a missing file has none. A file that
// cannot be both read and written, or that is marked read-only (which root could
// still rename over), is not rewritten: its other lines would be lost.
std::optional<QByteArray> rewritable_bytes(const QString& path) {
    QFile file(path);
    if (!file.exists()) return QByteArray();
    const QFileDevice::Permissions writable =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    if (!(file.permissions() & writable)) return std::nullopt;
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return std::nullopt;
    return file.readAll();
}

}  // namespace

std::optional<QString> read(const QString& path, const QString& section, const QString& key) {
    const auto contents = read_bytes(path);
    if (!contents) return std::nullopt;
    bool in_section = false;
    for (const Line& line : split_lines(*contents)) {
        if (const auto name = section_name(line.text)) {
            in_section = same_name(*name, section);
            continue;
        }
        if (!in_section) continue;
        const auto line_key = key_of(line.text);
        if (line_key && same_name(*line_key, key)) return value_of(line.text);
    }
    return std::nullopt;
}

bool write(const QString& path, const QString& section, const QString& key, const QString& value) {
    // A line break in the value would add lines, and keys, of its own.
    if (value.contains(u'\r') || value.contains(u'\n')) return false;
    const std::optional<QByteArray> existing = rewritable_bytes(path);
    if (!existing) return false;
    const QByteArray& contents = *existing;
    QList<Line> lines = split_lines(contents);
    const QByteArray new_line = text::to_gbk(key + u'=' + value) + "\r\n";

    qsizetype section_start = -1;   // index of the section's header line
    qsizetype last_in_section = -1;  // last non-blank line of the section
    qsizetype key_line = -1;
    bool in_section = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto name = section_name(lines[i].text)) {
            if (in_section) break;
            in_section = same_name(*name, section);
            if (in_section) section_start = last_in_section = i;
            continue;
        }
        if (!in_section) continue;
        if (!lines[i].text.trimmed().isEmpty()) last_in_section = i;
        const auto line_key = key_of(lines[i].text);
        if (line_key && same_name(*line_key, key)) {
            key_line = i;
            break;
        }
    }

    QByteArray result;
    auto ends_with_break = [&result] { return result.isEmpty() || result.endsWith('\n'); };
    if (key_line >= 0) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            result += i == key_line ? new_line : lines[i].bytes;
    } else if (section_start >= 0) {
        for (qsizetype i = 0; i < lines.size(); ++i) {
            result += lines[i].bytes;
            if (i == last_in_section) {
                if (!ends_with_break()) result += "\r\n";
                result += new_line;
            }
        }
    } else {
        result = contents;
        if (!ends_with_break()) result += "\r\n";
        result += text::to_gbk(u'[' + section + u']') + "\r\n" + new_line;
    }
    return write_file_atomically(path, result, 0600);
}

}  // namespace ini_file
