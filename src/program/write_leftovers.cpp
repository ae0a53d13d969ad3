/*
 * Clears the stale temporaries of the program's write-and-rename saves. For each folder it lists
 * the hidden files, asks atomic_write_target which file a name belongs to and checks that file
 * against the folder's rule. The database's leftovers are handed to remove_import_leftovers.
 */
#include "program/write_leftovers.h"

#include <QDir>
#include <QFile>

#include <functional>

#include "core/program_state.h"
#include "platform/access_import.h"
#include "platform/atomic_file.h"
#include "sound/music_list_file.h"

namespace {

// Removes the temporaries in `folder` of the files that `written` names.
void remove_leftovers(const QString& folder, const std::function<bool(const QString&)>& written) {
    const QDir dir(folder);
    // The temporaries are hidden files.
    for (const QString& name : dir.entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden)) {
        const QString target = atomic_write_target(name);
        // A name with an empty target is skipped. A remove that fails is not reported, and the
        // file stays for the next start.
        if (!target.isEmpty() && written(target)) QFile::remove(dir.filePath(name));
    }
}

}  // namespace

void remove_write_leftovers(const ProgramState& state) {
    remove_leftovers(state.base_dir, [](const QString& file) {
        return file == QStringLiteral("week.ini") || file == QStringLiteral("铃声.xls") ||
               is_music_list_name(file);
    });
    remove_leftovers(state.base_dir + QStringLiteral("/铃声"),
                     [](const QString& file) { return file == QStringLiteral("语音.wav"); });
    remove_import_leftovers(state.base_dir + QStringLiteral("/sys.mdb"));
}
