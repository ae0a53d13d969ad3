/*
 * Finds the music lists and bell files of an installation and builds the texts shown about them.
 * The catalogue and the bell names come from directory searches and are stored in ProgramState.
 * The listing joins the timetable rows with those bell names. File names go through
 * file_name_on_disk, so an extension that differs only in letter case still finds its file.
 */
#include "core/bell_list.h"

#include "core/program_state.h"
#include "core/text_array.h"
#include "platform/directory_search.h"

namespace {
// Added after the mp3 names, so they are offered as bell names although no file backs them.
const QString special_words[] = {QStringLiteral("天气预报"), QStringLiteral("放音乐"),
                                 QStringLiteral("语音朗读"), QStringLiteral("播电台")};
const QString listing_heading =
    QStringLiteral("\r\n\r\n\r\n\r\n    以下是列出设计铃声时用的铃声名\r\n\r\n");
}  // namespace

void load_music_list_catalogue(ProgramState& state) {
    state.music_list_names.clear();
    for (const QString& file_name : search_files(state.base_dir, QStringLiteral(".emp"))) {
        const QStringList parts = file_name.split(u'.');
        const QString name = parts.size() == 2 ? parts.front() : file_name;
        // An empty name stops the scan, and the lists found after it are left out. For example
        // ".emp" splits into "" and "emp", two parts, so its name is "".
        if (name.isEmpty()) break;
        state.music_list_names.append(name);
    }
}

QString music_list_file_on_disk(const QString& base_dir, const QString& file_name) {
    const QString suffix = QStringLiteral(".emp");
    if (!file_name.endsWith(suffix, Qt::CaseInsensitive)) return file_name;
    // For "a.EMP" the stem is 1: the name "a" and the suffix as written, ".EMP", are passed on.
    const qsizetype stem = file_name.size() - suffix.size();
    return file_name_on_disk(base_dir, file_name.left(stem), file_name.mid(stem));
}

QString music_list_file_name(const QString& base_dir, const QString& name) {
    return music_list_file_on_disk(base_dir, name + QStringLiteral(".emp"));
}

QStringList read_bell_names(const QString& base_dir) {
    QStringList names;
    for (const QString& file_name :
         search_files(base_dir + QStringLiteral("/铃声"), QStringLiteral(".mp3")))
        names.append(file_name.section(u'.', 0, 0));
    for (const QString& word : special_words) names.append(word);
    return names;
}

void load_bell_names(ProgramState& state) {
    state.bell_names.assign(read_bell_names(state.base_dir));
}

QString bell_file_path(const QString& base_dir, const QString& name) {
    // Bell names come from the timetable: none may lead out of the bell folder.
    if (name.contains(u'/') || name.contains(u'\\') || name.contains(QStringLiteral("..")))
        return QString();
    const QString folder = base_dir + QStringLiteral("/铃声");
    return folder + u'/' + file_name_on_disk(folder, name, QStringLiteral(".mp3"));
}

QString bell_name_listing(const TextArray& times, const TextArray& bells, int rows,
                          const QStringList& bell_names) {
    QString listing = QStringLiteral("\r\n");
    // The TextArrays are filled from index 1, as the timetable read fills them, so rows run from 1
    // to `rows`.
    for (int row = 1; row <= rows; ++row) {
        listing += QStringLiteral("    ") + times.at(row) + QStringLiteral("——") + bells.at(row) +
                   QStringLiteral("\r\n");
    }
    listing += listing_heading;
    // Each name is bracketed on its own, with no separator between names.
    for (const QString& name : bell_names) listing += u'《' + name + u'》';
    return listing;
}

void compose_bell_name_listing(ProgramState& state) {
    state.bell_name_listing =
        bell_name_listing(state.timetable_times, state.timetable_bells, state.timetable_row_count,
                          state.bell_names.items());
}

QString speech_file_path(const QString& base_dir) {
    return base_dir + QStringLiteral("/铃声/语音.wav");
}
