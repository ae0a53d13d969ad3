/*
 * Lists files by suffix, ignoring letter case, and finds a file's name as it is actually spelt on
 * disk.
 */
#include "platform/directory_search.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

QStringList search_files(const QString& folder, const QString& suffix) {
    QStringList names;
    const QDir dir(folder);
    if (!dir.exists()) return names;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        if (name.endsWith(suffix, Qt::CaseInsensitive)) names << name;
    }
    // The order ignores case first, and exact comparison breaks ties, so "a.wav" and "A.wav"
    // always sort the same way.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return names;
}

QString file_name_on_disk(const QString& folder, const QString& stem, const QString& suffix) {
    const QString exact = stem + suffix;
    if (QFileInfo::exists(folder + u'/' + exact)) return exact;
    // Only the suffix's case may differ, because startsWith compares with case. Stem "bell" and
    // suffix ".wav" find "bell.WAV"; with no match, the exact name is returned.
    for (const QString& found : search_files(folder, suffix)) {
        if (found.size() == exact.size() && found.startsWith(stem)) return found;
    }
    return exact;
}
