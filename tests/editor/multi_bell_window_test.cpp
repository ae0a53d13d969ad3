/*
 * Tests the two-bell chooser. Choosing the marker "铃1+铃2……" in the timetable editor's bell
 * drop-down opens a MultiBellWindow and disables the editor until that window closes. Confirming
 * writes "first+second" into the cell, while closing by any other way puts back the text the cell
 * held at the last cursor move. Choosing sets this up on a two-row timetable, and chooser() finds
 * the window while it is shown.
 */
#include "editing.h"

#include "editor/multi_bell_window.h"

#include <QPointer>

using namespace editing;

namespace {

const QStringList school{QStringLiteral("07:30:00|上课铃|是是是是是否否"),
                         QStringLiteral("08:00:00|下课|是是是是是否否")};
const QString marker = QStringLiteral("铃1+铃2……");

// Only a visible window counts, so a closed chooser is reported as nullptr even before it is
// deleted.
MultiBellWindow* chooser() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<MultiBellWindow*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

QStringList items(const QComboBox& box) {
    QStringList out;
    for (int i = 0; i < box.count(); ++i) out << box.itemText(i);
    return out;
}

// The editor on `school`, its cursor moved by the user onto row 2 (下课), with
// 放音乐 chosen there first and then the marker. Whether all of that came about
// is `ready`, which each test asserts first.
struct Choosing {
    // installation is declared before editor, so it is built first. The QPointer turns null if the
    // editor is deleted.
    explicit Choosing(const QStringList& bells = {QStringLiteral("上课铃"), QStringLiteral("下课")})
        : installation(school, bells), editor(installation.open_editor()) {
        if (!editor) return;
        grid = &grid_of(*editor);
        // The cursor move stores 下课 as the cell's earlier text; 放音乐 is then chosen, and after it
        // the marker.
        click_cell(*grid, 2, 0);
        choose_bell(*grid, 2, QStringLiteral("放音乐"));
        choose_bell(*grid, 2, marker);
        // choose_bell's fatal failures return only from the helper, so they are checked here and
        // reported through ready.
        ready = !::testing::Test::HasFatalFailure();
    }
    Installation installation;
    QPointer<TimetableEditorWindow> editor;
    GridControl* grid = nullptr;
    bool ready = false;
};

}  // namespace

TEST(MultiBellChooser, OpensOnTheMarkerWithTheEditorDisabled) {
    Choosing choosing;
    ASSERT_TRUE(choosing.ready);
    MultiBellWindow* window = chooser();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "多项铃声选铃");
    EXPECT_FALSE(choosing.editor->isEnabled());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_EQ(choosing.installation.state().timetable_modified, 1);

    // Both boxes offer the file bells and then the special words, without the marker.
    const QStringList bells{"上课铃", "下课", "天气预报", "放音乐", "语音朗读", "播电台"};
    auto& first = control<QComboBox>(*window, "组合框1");
    auto& second = control<QComboBox>(*window, "组合框2");
    EXPECT_EQ(items(first), bells);
    EXPECT_EQ(items(second), bells);
    EXPECT_FALSE(first.isEditable());
    // The first box starts on the text from the cursor move and the second on 放音乐, chosen just
    // before the marker.
    EXPECT_EQ(first.currentText(), "下课");
    EXPECT_EQ(second.currentText(), "放音乐");

    // The editor refuses to close meanwhile.
    choosing.editor->close();
    EXPECT_TRUE(choosing.editor->isVisible());
    EXPECT_TRUE(choosing.installation.questions.isEmpty());
    window->close();
}

TEST(MultiBellChooser, ClosingWithoutConfirmPutsTheEarlierTextBack) {
    // The window is left once by Esc in a combo box and once by its close box.
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Esc" : "close box");
        Choosing choosing;
        ASSERT_TRUE(choosing.ready);
        MultiBellWindow* window = chooser();
        ASSERT_NE(window, nullptr);
        if (escape)
            press_escape(control<QComboBox>(*window, "组合框1"));
        else
            window->close();
        delete_closed_windows();
        EXPECT_EQ(chooser(), nullptr);
        // The text from the last cursor move, not 放音乐 chosen since.
        EXPECT_EQ(choosing.grid->text(2, 1), "下课");
        EXPECT_TRUE(choosing.editor->isEnabled());
    }
}

TEST(MultiBellChooser, ConfirmWritesTwoBellsJoinedByPlus) {
    struct Case {
        const char* what;
        QStringList bells;  // files in the bell folder
        QString first;      // chosen in 组合框1 ("" keeps the default)
        QString second;
        QString entry;
    };
    // In the second case 下课 is written as before, even with no 下课.mp3 in the bell folder.
    const std::vector<Case> cases{
        {"defaults", {"上课铃", "下课"}, "", "", "下课+放音乐"},
        {"no bell named 下课", {"上课铃"}, "", "", "下课+放音乐"},
        {"a special word first", {"上课铃", "下课"}, "天气预报", "下课", "天气预报+下课"},
        {"a special word second", {"上课铃", "下课"}, "下课", "播电台", "下课+播电台"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Choosing choosing(test.bells);
        ASSERT_TRUE(choosing.ready);
        MultiBellWindow* window = chooser();
        ASSERT_NE(window, nullptr);
        auto& first = control<QComboBox>(*window, "组合框1");
        auto& second = control<QComboBox>(*window, "组合框2");
        // An empty text keeps the box on the choice it opened with.
        if (!test.first.isEmpty()) first.setCurrentIndex(first.findText(test.first));
        if (!test.second.isEmpty()) second.setCurrentIndex(second.findText(test.second));
        click_button(*window, "按钮1");
        delete_closed_windows();

        EXPECT_EQ(chooser(), nullptr);
        EXPECT_EQ(choosing.grid->text(2, 1), test.entry);
        EXPECT_TRUE(choosing.editor->isEnabled());
        // Closing asks 是否确定修改!!! once; answer_ok is true by default, so the grid is stored, and
        // value(1) is grid row 2.
        choosing.editor->close();
        EXPECT_EQ(choosing.installation.questions, QStringList{"是否确定修改!!!"});
        EXPECT_EQ(choosing.installation.stored_rows().value(1), "08:00:00|" + test.entry + "|是是是是是否否");
    }
}

// A special word chosen directly is written into the cell without opening the chooser, and it
// marks the timetable modified.
TEST(MultiBellChooser, OtherChoicesDoNotOpenIt) {
    Installation installation(school);
    TimetableEditorWindow* editor = installation.open_editor();
    ASSERT_NE(editor, nullptr);
    GridControl& grid = grid_of(*editor);
    click_cell(grid, 1, 0);
    ASSERT_NO_FATAL_FAILURE(choose_bell(grid, 1, QStringLiteral("语音朗读")));
    EXPECT_EQ(chooser(), nullptr);
    EXPECT_EQ(grid.text(1, 1), "语音朗读");
    EXPECT_EQ(installation.state().timetable_modified, 1);
}
