#include "core/grid_file.h"

#include "platform/atomic_file.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

namespace {

const QByteArray magic("QLVGRID\n");
constexpr quint16 format_version = 1;
// Far beyond any timetable, small enough that a damaged count cannot exhaust memory.
constexpr qint64 max_file_size = 64 * 1024 * 1024;
constexpr quint32 max_columns = 1024;
// A timetable rings at most once a second: 86,400 rows and the header row fit,
// in up to ten columns. Counts beyond these are refused before anything is
// allocated, so a damaged count cannot make the grid widget exhaust memory.
constexpr quint32 max_rows = 100000;
constexpr qint64 max_cells = 1000000;
constexpr quint8 tag_text = 0;
constexpr quint8 tag_tick = 1;

class Writer {
public:
    void bytes(const QByteArray& data) { out_.append(data); }
    void u8(quint8 value) { out_.append(static_cast<char>(value)); }
    void u16(quint16 value) {
        char buffer[2];
        qToBigEndian(value, buffer);
        out_.append(buffer, 2);
    }
    void u32(quint32 value) {
        char buffer[4];
        qToBigEndian(value, buffer);
        out_.append(buffer, 4);
    }
    QByteArray take() { return std::move(out_); }

private:
    QByteArray out_;
};

// Every read checks the bytes left first, so no count from the file is trusted.
class Reader {
public:
    explicit Reader(const QByteArray& data) : data_(data) {}
    qint64 left() const { return data_.size() - position_; }
    bool bytes(qint64 n, QByteArrayView& out) {
        if (n < 0 || left() < n) return false;
        out = QByteArrayView(data_).sliced(position_, n);
        position_ += n;
        return true;
    }
    bool u8(quint8& value) {
        if (left() < 1) return false;
        value = static_cast<quint8>(data_[position_++]);
        return true;
    }
    bool u16(quint16& value) {
        if (left() < 2) return false;
        value = qFromBigEndian<quint16>(data_.constData() + position_);
        position_ += 2;
        return true;
    }
    bool u32(quint32& value) {
        if (left() < 4) return false;
        value = qFromBigEndian<quint32>(data_.constData() + position_);
        position_ += 4;
        return true;
    }

private:
    const QByteArray& data_;
    qint64 position_ = 0;
};

bool strict_utf8(QByteArrayView bytes, QString& out) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    out = decoder(bytes);
    return !decoder.hasError();
}

// A cell's text as the cell holds it. An outsized text is checked whole, but only
// the start that the cell keeps is decoded.
bool cell_text(QByteArrayView bytes, QString& out) {
    if (bytes.size() > cell_text_bytes) {
        if (!bytes.isValidUtf8()) return false;
        qsizetype end = cell_text_bytes;
        while ((static_cast<quint8>(bytes[end]) & 0xC0) == 0x80) --end;  // whole characters
        bytes = bytes.first(end);
    }
    if (!strict_utf8(bytes, out)) return false;
    out = capped_cell_text(out);
    return true;
}

}  // namespace

QString capped_cell_text(const QString& text) {
    if (text.size() <= max_cell_length) return text;
    qsizetype kept = max_cell_length - 1;
    if (text.at(kept - 1).isHighSurrogate()) --kept;  // never half a character
    return text.first(kept) + u'…';
}

namespace grid_file {

QByteArray encode(const GridSnapshot& grid) {
    Writer out;
    out.bytes(magic);
    out.u16(format_version);
    out.u32(static_cast<quint32>(grid.columns.size()));
    out.u32(static_cast<quint32>(grid.row_count));
    for (const GridSnapshot::Column& column : grid.columns) {
        out.u8(static_cast<quint8>(column.kind));
        out.u16(static_cast<quint16>(qBound(0, column.width, 0xFFFF)));
    }
    for (const GridSnapshot::Cell& cell : grid.cells) {
        if (cell.is_tick) {
            out.u8(tag_tick);
            out.u8(cell.ticked ? 1 : 0);
        } else {
            const QByteArray text = cell.text.toUtf8();
            out.u8(tag_text);
            out.u32(static_cast<quint32>(text.size()));
            out.bytes(text);
        }
    }
    return out.take();
}

std::optional<GridSnapshot> decode(const QByteArray& bytes) {
    if (bytes.size() > max_file_size) return std::nullopt;
    Reader in(bytes);
    QByteArrayView head;
    quint16 version = 0;
    quint32 column_count = 0;
    quint32 row_count = 0;
    if (!in.bytes(magic.size(), head) || head != magic) return std::nullopt;
    if (!in.u16(version) || version != format_version) return std::nullopt;
    if (!in.u32(column_count) || !in.u32(row_count)) return std::nullopt;
    if (column_count > max_columns || row_count > max_rows) return std::nullopt;
    if (column_count == 0 && row_count > 0) return std::nullopt;  // rows of nothing
    // Each cell takes at least two bytes: a count beyond that cannot be genuine.
    const qint64 cell_count = qint64(column_count) * qint64(row_count);
    if (cell_count > max_cells) return std::nullopt;
    if (qint64(column_count) * 3 + cell_count * 2 > in.left()) return std::nullopt;

    GridSnapshot grid;
    grid.row_count = static_cast<int>(row_count);
    grid.columns.reserve(column_count);
    for (quint32 c = 0; c < column_count; ++c) {
        quint8 kind = 0;
        quint16 width = 0;
        if (!in.u8(kind) || !in.u16(width)) return std::nullopt;
        if (kind > static_cast<quint8>(GridColumnKind::date)) return std::nullopt;
        grid.columns.append({static_cast<GridColumnKind>(kind), width});
    }
    grid.cells.reserve(cell_count);
    for (qint64 i = 0; i < cell_count; ++i) {
        quint8 tag = 0;
        if (!in.u8(tag)) return std::nullopt;
        GridSnapshot::Cell cell;
        if (tag == tag_tick) {
            quint8 ticked = 0;
            if (!in.u8(ticked) || ticked > 1) return std::nullopt;
            cell.is_tick = true;
            cell.ticked = ticked == 1;
        } else if (tag == tag_text) {
            quint32 length = 0;
            QByteArrayView text;
            if (!in.u32(length) || !in.bytes(length, text)) return std::nullopt;
            if (!cell_text(text, cell.text)) return std::nullopt;
        } else {
            return std::nullopt;
        }
        // Header cells are texts; data cells follow their column's kind.
        const int row = static_cast<int>(i / column_count);
        const GridColumnKind kind = grid.columns[static_cast<int>(i % column_count)].kind;
        if (cell.is_tick != (row > 0 && kind == GridColumnKind::check_box)) return std::nullopt;
        grid.cells.append(cell);
    }
    if (in.left() != 0) return std::nullopt;
    return grid;
}

bool save(const QString& path, const GridSnapshot& grid) {
    return write_file_atomically(path, encode(grid));
}

std::optional<GridSnapshot> load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    if (file.size() > max_file_size) return std::nullopt;
    return decode(file.read(max_file_size + 1));
}

}  // namespace grid_file
