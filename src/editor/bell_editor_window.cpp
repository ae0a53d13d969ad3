/*
 * A modal window that adds bell files to the bell folder and deletes them. It keeps
 * state_.bell_names, its own list and the editor's bell drop-down in step. add_bell copies a
 * chosen MP3 and inserts its name just before the special words. delete_bell removes the selected
 * bell's file and name.
 */
#include "editor/bell_editor_window.h"

#include "core/bell_list.h"
#include "core/main_window.h"
#include "core/platform_services.h"
#include "core/program_state.h"
#include "editor/bell_files.h"
#include "editor/timetable_editor_window.h"

#include <QDir>
#include <QFile>

namespace {
constexpr int special_word_count = 4;  // 天气预报, 放音乐, 语音朗读, 播电台
}

BellEditorWindow::BellEditorWindow(TimetableEditorWindow& editor)
    : QWidget(&editor, Qt::Window),
      editor_(editor),
      state_(editor.main_window().state()),
      dialogs_(editor.main_window().services().file_dialogs),
      message_boxes_(editor.main_window().services().message_boxes) {
    ui.setupUi(this);
    setFixedSize(size());
    setWindowModality(Qt::WindowModal);
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the entries before the last four are listed.
    for (int i = 1; i <= state_.bell_names.size() - special_word_count; ++i)
        ui.铃声列表框->addItem(state_.bell_names.at(i));
    connect(ui.异形框1, &QPushButton::clicked, this, &BellEditorWindow::add_bell);
    connect(ui.异形框2, &QPushButton::clicked, this, &BellEditorWindow::delete_bell);
}

void BellEditorWindow::add_bell() {
    // Both letter cases: the files are found as on a file system that ignores case.
    const QString chosen =
        dialogs_.open(this, {state_.base_dir + QStringLiteral("/音乐"),
                             QStringLiteral("MP3文件 (*.MP3 *.mp3)"), {}, {}});
    if (chosen.isEmpty()) return;
    const QString name = bell_files::bell_name_of(chosen);
    // A file name that begins with "." names no bell.
    if (name.isEmpty()) return;
    if (!bell_files::copy_replacing(chosen, bell_file_path(state_.base_dir, name))) {
        // A bell that was not copied is not listed: it could never ring.
        const QString folder = QDir::toNativeSeparators(state_.base_dir + QStringLiteral("/铃声"));
        message_boxes_.warning(this, QStringLiteral("对不起，铃声《%1》没有复制成功，"
                                                    "请检查铃声文件夹“%2”是否存在、能否写入！")
                                         .arg(name, folder));
        return;
    }
    // The copy has already replaced the existing file; a name that is already known is not listed
    // twice.
    if (state_.bell_names.items().contains(name)) return;

    // Index size - 4 + 1 places the name just before the special words. For example, a size of 10
    // gives index 7, after the six real bells.
    state_.bell_names.insert(state_.bell_names.size() - special_word_count + 1, name);
    QListWidget& list = *ui.铃声列表框;
    list.addItem(name);
    list.setCurrentRow(list.count() - 1);
    list.scrollToItem(list.currentItem());
    // The editor's drop-down is rebuilt from bell_names.
    editor_.fill_bell_choices();
}

void BellEditorWindow::delete_bell() {
    QListWidget& list = *ui.铃声列表框;
    // Finds the first selected item; with none selected, nothing happens.
    int index = 0;
    while (index < list.count() && !list.item(index)->isSelected()) ++index;
    if (index == list.count()) return;

    const QString name = list.item(index)->text();
    QFile::remove(bell_file_path(state_.base_dir, name));
    // Only real bells are searched, so a special word is never removed. Only the first matching
    // name goes.
    for (int i = 1; i <= state_.bell_names.size() - special_word_count; ++i) {
        if (state_.bell_names.at(i) == name) {
            state_.bell_names.remove(i);
            break;
        }
    }
    // takeItem gives up the item without freeing it, so it is deleted here.
    delete list.takeItem(index);
    editor_.fill_bell_choices();
}
