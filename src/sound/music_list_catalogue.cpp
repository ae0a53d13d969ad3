/*
 * Adds and deletes music lists for the settings window. Each list is a file in base_dir named by
 * music_list_file_name, with its name in state.music_list_names and shown as an item of 选择列表框1.
 */
#include "sound/music_list_catalogue.h"

#include <QFile>
#include <QListWidget>

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "sound/settings_window.h"

namespace {

QString list_file_path(const ProgramState& state, const QString& name) {
    return state.base_dir + u'/' + music_list_file_name(state.base_dir, name);
}

bool is_plain_name(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\');
}

}  // namespace

void add_catalogue_item(QListWidget* box, const QString& name, bool ticked) {
    auto* item = new QListWidgetItem(name);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    box->addItem(item);
}

void add_music_list(SettingsWindow& window) {
    MainWindow& main_window = window.main_window();
    PlatformServices& services = main_window.services();
    const std::optional<QString> name = services.dialogs.input_text(
        &window, QStringLiteral("新建音乐列表"), QString(), QStringLiteral("新建列表"));
    if (!name) return;
    if (!is_plain_name(*name)) {
        services.message_boxes.warning(&window,
                                       QStringLiteral("列表名不能为空，也不能含有“/”或“\\”"));
        return;
    }
    ProgramState& state = main_window.state();
    QFile file(list_file_path(state, *name));
    // ReadWrite creates a missing file. Whether or not it opens, the name is still added to the
    // catalogue and to the box, unticked.
    if (file.open(QIODevice::ReadWrite)) file.close();  // an existing list stays as it is
    state.music_list_names.append(*name);
    add_catalogue_item(window.ui.选择列表框1, *name, false);
}

void delete_music_list(SettingsWindow& window) {
    QListWidget* box = window.ui.选择列表框1;
    QListWidgetItem* item = box->currentItem();
    if (!item) return;
    const QString name = item->text();
    ProgramState& state = window.main_window().state();
    // The file is removed first; a failed removal still takes the name out.
    QFile::remove(list_file_path(state, name));
    // Only the first entry with that name leaves the catalogue.
    state.music_list_names.remove_first(name);
    // takeItem hands the item back to the caller, which deletes it.
    delete box->takeItem(box->row(item));
}
