#include "sound/music_list_file.h"

#include <QFile>

#include "core/main_window.h"
#include "core/program_state.h"
#include "platform/atomic_file.h"
#include "platform/text.h"

namespace {

constexpr int index_line_size = 7;
constexpr int index_characters = 5;

QString list_path(const ProgramState& state) {
    return state.base_dir + u'/' + state.music_list_file;
}

QByteArray index_line(int index) {
    return QByteArray::number(index).rightJustified(index_characters, '0') + "\r\n";
}

// Characters of GBK text: a double-byte character counts as one.
qsizetype character_count(const QByteArray& bytes) { return text::from_gbk(bytes).toUcs4().size(); }

// The first line without its line end, as the loader reads it.
QByteArray first_line(const QByteArray& bytes) {
    const qsizetype end = bytes.indexOf('\n');
    QByteArray first = end < 0 ? bytes : bytes.left(end);
    if (first.endsWith('\r')) first.chop(1);
    return first;
}

// The file begins with an index line that a 7-byte write replaces exactly.
bool index_line_in_place(const QByteArray& head) {
    return head.size() >= index_line_size && head.mid(index_characters, 2) == "\r\n" &&
           !head.left(index_characters).contains('\n') &&
           character_count(head.left(index_characters)) == index_characters;
}

// The file's lines, without their CR LF (or bare LF); a last line without an end counts.
QList<QByteArray> split_lines(const QByteArray& bytes) {
    QList<QByteArray> lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0) end = bytes.size();
        QByteArray line = bytes.mid(start, end - start);
        if (line.endsWith('\r')) line.chop(1);
        lines.append(line);
        start = end + 1;
    }
    return lines;
}

// The file again, beginning with a proper index line and ending in a line end;
// `rest` (the bytes after the old first line, or the whole old file) is kept as it
// was. A last line cut short after its CR only gets its LF: the CR was its end.
void rewrite_with_index_line(const QString& path, int index, QByteArray rest) {
    if (!rest.isEmpty() && !rest.endsWith('\n')) rest += rest.endsWith('\r') ? "\n" : "\r\n";
    write_file_atomically(path, index_line(index) + rest);
}

}  // namespace

bool is_music_list_name(const QString& name) {
    return name.endsWith(QStringLiteral(".emp"), Qt::CaseInsensitive) && !name.contains(u'/') &&
           !name.contains(u'\\');
}

void load_music_list(MainWindow& window) {
    ProgramState& state = window.state();
    state.music_list.clear();
    state.track_index = 1;
    if (!is_music_list_name(state.music_list_file)) return;
    const QString path = list_path(state);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return;
    const QByteArray bytes = file.readAll();
    file.close();

    QList<QByteArray> path_lines;
    const QByteArray first = first_line(bytes);
    if (bytes.isEmpty()) {
        // A new list: it gets its index line where it starts.
        QFile in_place(path);
        if (in_place.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
            in_place.write(index_line(1));
    } else if (character_count(first) == index_characters) {
        const qsizetype first_end = bytes.indexOf('\n');
        const QByteArray rest = first_end < 0 ? QByteArray() : bytes.mid(first_end + 1);
        const int value = text::to_number(text::from_gbk(first));
        // A negative index written by hand: the list starts again at its first track.
        state.track_index = value < 0 ? 1 : value;
        // The index writes overwrite 7 bytes in place: the line must be exactly that long.
        if (value < 0 || !index_line_in_place(bytes))
            rewrite_with_index_line(path, state.track_index, rest);
        path_lines = split_lines(rest);
    } else {
        // No index line: every line is a path, and an index line goes in front of them.
        rewrite_with_index_line(path, state.track_index, bytes);
        path_lines = split_lines(bytes);
    }

    for (const QByteArray& line : path_lines) {
        if (state.music_list.size() == music_list_limit) break;
        state.music_list.append(text::from_gbk(line));
    }
    if (state.track_index > state.music_list.size()) state.track_index = 1;
}

void write_index_line(MainWindow& window) {
    const ProgramState& state = window.state();
    if (!is_music_list_name(state.music_list_file)) return;
    if (state.track_index < 0 || state.track_index > music_list_limit) return;
    QFile file(list_path(state));
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) return;
    // Never write over a path: the file must begin with an index line (or be empty).
    const QByteArray head = file.read(index_line_size);
    if (!head.isEmpty() && !index_line_in_place(head)) return;
    file.seek(0);
    file.write(index_line(state.track_index));
}

void write_music_list(MainWindow& window, int index) {
    const ProgramState& state = window.state();
    if (!is_music_list_name(state.music_list_file)) return;
    QByteArray bytes = index_line(index);
    for (const QString& path : state.music_list.items()) bytes += text::to_gbk(path) + "\r\n";
    write_file_atomically(list_path(state), bytes);
}

void append_to_music_list(MainWindow& window, const QStringList& paths) {
    if (!is_music_list_name(window.state().music_list_file)) return;
    QFile file(list_path(window.state()));
    // Unbuffered: a write that fails shows at once, and nothing is left to write later.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) return;
    const qint64 old_size = file.size();
    QByteArray lines;
    // A last line without its line end (edited by hand) must not run into the first new path.
    if (old_size > 0 && file.seek(old_size - 1) && file.read(1) != "\n") lines = "\r\n";
    for (const QString& path : paths) lines += text::to_gbk(path) + "\r\n";
    // A full disk may take part of the lines: the file goes back to what it was
    // rather than keep half a path.
    if (!file.seek(old_size) || file.write(lines) != lines.size()) file.resize(old_size);
}
