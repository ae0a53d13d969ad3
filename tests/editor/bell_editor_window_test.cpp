/*
 * Tests the bell-list window that the timetable editor opens, over an installation whose bell
 * folder holds 上课铃.mp3, 下课.mp3 and a.b.mp3. Each test builds a BellEditing, which opens the editor
 * and then the bell window, and works it through two buttons: 异形框1 adds a bell through the open
 * dialog, whose answers the test queues, and 异形框2 deletes one. The checks compare four things
 * after each step: the list's titles, the files in 铃声, state().bell_names, and the items of the
 * editor grid's column 1 drop-down. Warnings and dialog requests are caught by the Installation's
 * hooks, not shown.
 */
#include "editing.h"

#include "editor/bell_editor_window.h"
#include "editor/bell_files.h"

#include <QDir>
#include <QListWidget>
#include <functional>

using namespace editing;

namespace {

// The words that follow the file bells in bell_names and in the drop-down, as the expected lists
// below join them.
const QStringList specials{"天气预报", "放音乐", "语音朗读", "播电台"};

// The bell-list editor opened from the timetable editor; `window` is nullptr
// when either did not open, which each test asserts first.
struct BellEditing {
    // installation is declared before editor, and members are built in declaration order, so the
    // installation exists before open_editor is called on it.
    BellEditing() : editor(installation.open_editor()) {
        if (!editor) return;
        // The bell window is a child of the editor, so findChild on the editor finds it once this
        // click has opened it.
        click_button(*editor, "异形框7");
        window = editor->findChild<BellEditorWindow*>();
    }

    // Each item's text is a bell title, the file name cut at its first dot.
    QListWidget& list() { return control<QListWidget>(*window, "铃声列表框"); }
    QStringList titles() {
        QStringList out;
        for (int i = 0; i < list().count(); ++i) out << list().item(i)->text();
        return out;
    }
    // Only files, sorted by name, so the expected lists below are written in that order.
    QStringList bell_files() {
        return QDir(installation.path(QStringLiteral("铃声"))).entryList(QDir::Files, QDir::Name);
    }
    // The path is relative to the test's base folder.
    QByteArray bell_file(const QString& name) {
        return installation.test.base.read(QStringLiteral("铃声/") + name);
    }
    // Answers the open dialog with a file written for the test.
    void add(const QString& relative_path, const QByteArray& bytes) {
        // The file is written, its absolute path is queued as the next answer of the open dialog,
        // and then the add button is clicked; the answers are taken first in, first out.
        installation.test.base.write(relative_path, bytes);
        installation.open_answers << installation.path(relative_path);
        click_button(*window, "异形框1");
    }

    // No timetable rows; "a.b" becomes the file a.b.mp3, which lists as "a".
    Installation installation{{}, {QStringLiteral("上课铃"), QStringLiteral("下课"), QStringLiteral("a.b")}};
    TimetableEditorWindow* editor;
    BellEditorWindow* window = nullptr;
};

}  // namespace

// a.b.mp3 lists as "a" because the title stops at the first dot.
TEST(BellEditor, ListsTheRealBellsModalOverTheEditor) {
    BellEditing bells;
    ASSERT_NE(bells.window, nullptr);
    EXPECT_TRUE(bells.window->isVisible());
    EXPECT_EQ(bells.window->windowTitle(), "铃声编辑");
    EXPECT_EQ(bells.window->windowModality(), Qt::WindowModal);
    EXPECT_EQ(bells.titles(), (QStringList{"a", "上课铃", "下课"}));
}

// The chosen file sits two folders down in 音乐, yet it is copied into 铃声 under its own file name.
// Its bell goes after the file bells and before the special words, and the new row 3 becomes
// current and selected. The timetable itself counts as unmodified.
TEST(BellEditor, AddingANewBellCopiesItAndListsItBeforeTheSpecialWords) {
    BellEditing bells;
    ASSERT_NE(bells.window, nullptr);
    bells.add(QStringLiteral("音乐/新铃声/放学铃.mp3"), "new bell");

    const FileDialogRequest& request = bells.installation.requests.front();
    EXPECT_EQ(request.folder, bells.installation.path(QStringLiteral("音乐")));
    EXPECT_EQ(request.filter, "MP3文件 (*.MP3 *.mp3)");
    EXPECT_EQ(bells.bell_file(QStringLiteral("放学铃.mp3")), "new bell");
    EXPECT_EQ(bells.installation.state().bell_names.items(),
              QStringList({"a", "上课铃", "下课", "放学铃"}) + specials);
    EXPECT_EQ(bells.titles().last(), "放学铃");
    EXPECT_EQ(bells.list().currentRow(), 3);
    EXPECT_TRUE(bells.list().item(3)->isSelected());
    EXPECT_EQ(grid_of(*bells.editor).column_items(1),
              QStringList({"a", "上课铃", "下课", "放学铃"}) + specials + QStringList{"铃1+铃2……"});
    EXPECT_EQ(bells.installation.state().timetable_modified, 0);
}

// In each case the chosen name is already known: 上课铃 is a listed bell, 天气预报 is a special word, and
// a.b.mp3 gives "a", which is listed. The file is copied as the name plus ".mp3", so a.b.mp3 is
// stored as a.mp3, while the list and bell_names stay as they were.
TEST(BellEditor, AddingAListedNameOrASpecialWordOnlyCopiesTheFile) {
    struct Case {
        const char* chosen;
        const char* file;
    };
    for (const Case& test : {Case{"音乐/上课铃.mp3", "上课铃.mp3"}, Case{"音乐/天气预报.mp3", "天气预报.mp3"},
                             Case{"音乐/a.b.mp3", "a.mp3"}}) {
        SCOPED_TRACE(test.chosen);
        BellEditing bells;
        ASSERT_NE(bells.window, nullptr);
        const QStringList names_before = bells.installation.state().bell_names.items();
        bells.add(QString::fromUtf8(test.chosen), "chosen");
        EXPECT_EQ(bells.bell_file(QString::fromUtf8(test.file)), "chosen");
        EXPECT_EQ(bells.titles(), (QStringList{"a", "上课铃", "下课"}));
        EXPECT_EQ(bells.installation.state().bell_names.items(), names_before);
    }
}

// Choosing a file that already is in 铃声 keeps its content, the text the Installation constructor
// wrote.
TEST(BellEditor, ChoosingABellFileItselfKeepsIt) {
    BellEditing bells;
    ASSERT_NE(bells.window, nullptr);
    bells.installation.open_answers << bells.installation.path(QStringLiteral("铃声/上课铃.mp3"));
    click_button(*bells.window, "异形框1");
    EXPECT_EQ(bells.bell_file(QStringLiteral("上课铃.mp3")), "上课铃");
    EXPECT_EQ(bells.titles(), (QStringList{"a", "上课铃", "下课"}));
}

TEST(BellEditor, AChosenNameNeverLeavesTheBellFolder) {
    BellEditing bells;
    ASSERT_NE(bells.window, nullptr);
    const QStringList files_before = bells.bell_files();
    // On this system "\" is an ordinary character of a file name.
    bells.add(QStringLiteral("音乐/..\\..\\外面.mp3"), "outside?");
    EXPECT_EQ(bells.bell_file(QStringLiteral("外面.mp3")), "outside?");
    // The copy landed inside 铃声, not two levels up in the base folder.
    EXPECT_FALSE(QFile::exists(bells.installation.path(QStringLiteral("外面.mp3"))));

    // A name that begins with "." names no bell: nothing is copied.
    bells.add(QStringLiteral("音乐/.mp3"), "hidden");
    // The folder gained only 外面.mp3, so the ".mp3" file was not copied.
    EXPECT_EQ(bells.bell_files(), files_before + QStringList{"外面.mp3"});
    EXPECT_EQ(bells.titles().last(), "外面");

    // bell_name_of takes the last part after either separator and cuts it at its first dot, so
    // "上课铃.x.mp3" gives 上课铃.
    EXPECT_EQ(bell_files::bell_name_of(QStringLiteral("C:\\音乐\\上课铃.mp3")), "上课铃");
    EXPECT_EQ(bell_files::bell_name_of(QStringLiteral("/音乐/../上课铃.x.mp3")), "上课铃");
}

// No answer is queued, so the dialog hook returns an empty string, which the window treats as a
// cancel.
TEST(BellEditor, CancelledDialogAddsNothing) {
    BellEditing bells;
    ASSERT_NE(bells.window, nullptr);
    const QStringList files_before = bells.bell_files();
    click_button(*bells.window, "异形框1");
    EXPECT_EQ(bells.bell_files(), files_before);
    EXPECT_EQ(bells.titles(), (QStringList{"a", "上课铃", "下课"}));
}

TEST(BellEditor, DeleteRemovesTheFirstSelectedBellAndItsFile) {
    BellEditing bells;
    ASSERT_NE(bells.window, nullptr);
    bells.window->ui.铃声列表框->clearSelection();
    click_button(*bells.window, "异形框2");  // nothing selected
    EXPECT_EQ(bells.titles().size(), 3);

    // Rows 1 and 2 are both selected, but only the first, 上课铃, goes, together with 上课铃.mp3.
    bells.list().item(1)->setSelected(true);
    bells.list().item(2)->setSelected(true);
    click_button(*bells.window, "异形框2");
    EXPECT_EQ(bells.titles(), (QStringList{"a", "下课"}));
    EXPECT_EQ(bells.bell_files(), (QStringList{"a.b.mp3", "下课.mp3"}));
    EXPECT_EQ(bells.installation.state().bell_names.items(), QStringList({"a", "下课"}) + specials);
    EXPECT_EQ(grid_of(*bells.editor).column_items(1),
              QStringList({"a", "下课"}) + specials + QStringList{"铃1+铃2……"});

    // "a" comes from a.b.mp3: no file a.mp3 to delete, the entry goes all the same.
    bells.list().item(0)->setSelected(true);
    click_button(*bells.window, "异形框2");
    EXPECT_EQ(bells.titles(), QStringList{"下课"});
    EXPECT_EQ(bells.bell_files(), (QStringList{"a.b.mp3", "下课.mp3"}));
    EXPECT_EQ(bells.installation.state().bell_names.items(), QStringList{"下课"} + specials);
}

// A bell whose file cannot be copied into the bell folder is not listed: the
// user is told, and bell_names, the list and the drop-down stay as they were.
// The same for a name already listed, whose file was to be replaced.
TEST(BellEditor, AFailedCopyIsToldAndAddsNothing) {
    // Each breakage leaves no writable 铃声 folder: it is either missing or a plain file.
    const std::vector<std::pair<const char*, std::function<void(TempDir&)>>> breakages{
        {"bell folder missing",
         [](TempDir& base) { QDir(base.file(QStringLiteral("铃声"))).removeRecursively(); }},
        {"bell folder a plain file",
         [](TempDir& base) {
             QDir(base.file(QStringLiteral("铃声"))).removeRecursively();
             base.write(QStringLiteral("铃声"), "not a folder");
         }},
    };
    for (const auto& [what, breakage] : breakages) {
        // One new name and one listed name, whose file would be replaced.
        for (const char* chosen : {"音乐/放学铃.mp3", "音乐/上课铃.mp3"}) {
            SCOPED_TRACE(std::string(what) + ", " + chosen);
            BellEditing bells;
            ASSERT_NE(bells.window, nullptr);
            const QStringList names_before = bells.installation.state().bell_names.items();
            const QStringList choices_before = grid_of(*bells.editor).column_items(1);
            breakage(bells.installation.test.base);
            bells.add(QString::fromUtf8(chosen), "bell");

            // Takes the file name after "音乐/" and cuts it at the first dot, e.g. "音乐/放学铃.mp3"
            // gives "放学铃.mp3" and then "放学铃".
            const QString name = QString::fromUtf8(chosen).section(u'/', 1).section(u'.', 0, 0);
            EXPECT_EQ(bells.installation.warnings,
                      QStringList{QStringLiteral("对不起，铃声《%1》没有复制成功，请检查铃声文件夹“%2”"
                                                 "是否存在、能否写入！")
                                      .arg(name, bells.installation.path(QStringLiteral("铃声")))});
            EXPECT_EQ(bells.titles(), (QStringList{"a", "上课铃", "下课"}));
            // After a failed copy no row is current.
            EXPECT_EQ(bells.list().currentRow(), -1);
            EXPECT_EQ(bells.installation.state().bell_names.items(), names_before);
            EXPECT_EQ(grid_of(*bells.editor).column_items(1), choices_before);
        }
    }
}
